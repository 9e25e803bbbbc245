// Where the holes go. Hole h of a plate of n equally spaced holes lies at
// h/n of a full turn, 0 degrees at the top and angles clockwise, as seen from
// the face that is drilled. Angles are rounded from the exact fraction, so
// the drilling list never shows a value that double rounding has moved.
#ifndef PLATES_RENDER_HOLE_GEOMETRY_H_
#define PLATES_RENDER_HOLE_GEOMETRY_H_

#include <cstdint>
#include <string>

// The angle of step h of n in degrees, with 4 decimals, rounded half up from
// the exact value h*360/n.
std::string turn_fraction_degrees(uint64_t h, uint64_t n);

// The same angle in degrees, minutes and seconds, the seconds rounded half
// up to hundredths.
struct DegreesMinutesSeconds {
  uint64_t degrees;
  uint64_t minutes;
  uint64_t hundredths;  // of a second of arc
};
DegreesMinutesSeconds turn_fraction_dms(uint64_t h, uint64_t n);

// The sine and cosine of h/n of a turn (n below 2^61), from the fixed-point
// sine of turn_sine.h, each rounded once to a double: the same bits on every
// platform, so that the drilling list, the drawing and the programs print
// the same digits from the command and from the web page. Every length made
// from them is worked in double (binary64 everywhere, unlike long double)
// with no fused multiply-add (the build turns contraction off).
struct TurnSinCos {
  double sine;
  double cosine;
};
TurnSinCos turn_sin_cos(uint64_t h, uint64_t n);

// A hole's centre from the plate's centre, x to the right and y up, in the
// unit of radius.
struct HolePoint {
  double x;
  double y;
};
HolePoint hole_point(uint64_t h, uint64_t n, double radius);

// The straight distance between two holes g steps apart on a circle of the
// given diameter.
double chord_length(uint64_t g, uint64_t n, double diameter);

#endif  // PLATES_RENDER_HOLE_GEOMETRY_H_

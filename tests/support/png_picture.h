// Pictures that the tests render (an SVG through rsvg-convert, a PDF page
// through pdftoppm) read back as RGBA pixels with libpng.
#ifndef TESTS_PNG_PICTURE_H_
#define TESTS_PNG_PICTURE_H_

#include <string>
#include <vector>

struct Picture {
  unsigned width = 0, height = 0;
  std::vector<unsigned char> rgba;
  const unsigned char* at(long x, long y) const;
  // Whether a pixel within reach of (x, y) is dark in all three colours.
  bool dark_near(double x, double y, int reach) const;
};

// Reads the PNG file into picture; false when it cannot be read.
bool read_png(const std::string& path, Picture* picture);

#endif  // TESTS_PNG_PICTURE_H_

// The alarm tone that marks a rejected input and a file that cannot be made.
#ifndef VERNIER_ALARM_H_
#define VERNIER_ALARM_H_

#include <cstdint>

namespace vernier {

constexpr int16_t ALARM_FREQUENCY_HZ = 440;
constexpr int32_t ALARM_DURATION_MS = 100;

// Sounds frequency hertz (at least 19, so the timer divisor fits 16 bits) for
// at least duration milliseconds, and returns when the tone has ended.
void sound_alarm(int16_t frequency, int32_t duration);

}  // namespace vernier

#endif  // VERNIER_ALARM_H_

// The PC speaker's I/O ports, behind a seam.
//
// sound_alarm() programs the speaker the way a PC needs it: timer channel 2
// through ports 0x43 and 0x42, the speaker gate through port 0x61. It only
// ever talks to this layer. The host layer never touches hardware ports: it
// models the three ports and turns the gate into what a Linux machine offers.
// Tests install a recording layer instead.
#ifndef VERNIER_SPEAKER_PORT_H_
#define VERNIER_SPEAKER_PORT_H_

#include <cstdint>

namespace vernier {

constexpr uint16_t TIMER_MODE_PORT = 0x43;
constexpr uint16_t TIMER_CHANNEL2_PORT = 0x42;
constexpr uint16_t SYSTEM_CONTROL_PORT = 0x61;
constexpr int32_t TIMER_INPUT_CLOCK_HZ = 1193180;

struct SpeakerPorts {
  uint8_t (*read_port)(uint16_t port);
  void (*write_port)(uint16_t port, uint8_t value);
  // Milliseconds since the program started; only differences are used.
  int32_t (*clock_ms)();
};

// The layer in use: the host's unless a test has installed another.
const SpeakerPorts& speaker_ports();
// Installs a layer; nullptr restores the host's.
void set_speaker_ports(const SpeakerPorts* ports);

}  // namespace vernier

#endif  // VERNIER_SPEAKER_PORT_H_

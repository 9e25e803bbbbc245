// The alarm tone: see alarm.h.
#include "vernier/alarm.h"

#include "console/console_io.h"
#include "vernier/speaker_port.h"

using console::con_clear_status;

namespace vernier {

void sound_alarm(int16_t frequency, int32_t duration) {
  // Where the tone is the terminal's bell, it goes to the same screen as a
  // status line, which therefore goes first.
  con_clear_status();
  const SpeakerPorts& ports = speaker_ports();
  const auto divisor = static_cast<uint16_t>(TIMER_INPUT_CLOCK_HZ / int32_t{frequency});
  // Channel 2, low byte then high byte, mode 3 (square wave), binary.
  ports.write_port(TIMER_MODE_PORT, 0xB6);
  ports.write_port(TIMER_CHANNEL2_PORT, static_cast<uint8_t>(divisor & 0xFF));
  ports.write_port(TIMER_CHANNEL2_PORT, static_cast<uint8_t>(divisor >> 8));
  const int32_t start = ports.clock_ms();
  // Bit 0 opens the timer gate, bit 1 connects the timer to the speaker.
  ports.write_port(SYSTEM_CONTROL_PORT,
                   static_cast<uint8_t>(ports.read_port(SYSTEM_CONTROL_PORT) | 0x03));
  while (static_cast<int32_t>(static_cast<uint32_t>(ports.clock_ms()) -
                              static_cast<uint32_t>(start)) < duration) {
  }
  ports.write_port(SYSTEM_CONTROL_PORT,
                   static_cast<uint8_t>(ports.read_port(SYSTEM_CONTROL_PORT) & 0xFC));
}

}  // namespace vernier

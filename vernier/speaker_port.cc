// The host speaker layer: see speaker_port.h.
//
// A Linux process may not reach the PC's I/O ports, and the sound must never
// land in standard output, where it would corrupt a redirected transcript. So
// the three ports are modelled in memory: the divisor written to the timer is
// kept, and when the speaker gate opens the tone goes to the controlling
// terminal, as the console tone ioctl where the terminal is a Linux virtual
// console, otherwise as the terminal bell. Without a terminal it is silent.
#include "vernier/speaker_port.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>

namespace vernier {

namespace {

const auto program_start = std::chrono::steady_clock::now();

struct HostSpeaker {
  uint16_t divisor = 0;
  bool low_byte_next = true;
  uint8_t control = 0;
  int terminal = -1;
  bool console_tone = false;
};

HostSpeaker host;

void start_tone() {
  host.terminal = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (host.terminal < 0) return;
  host.console_tone =
      ioctl(host.terminal, KIOCSOUND, static_cast<unsigned long>(host.divisor)) == 0;
  if (!host.console_tone) {
    ssize_t written = write(host.terminal, "\a", 1);
    (void)written;  // a bell that cannot be rung is no error
  }
}

void stop_tone() {
  if (host.terminal < 0) return;
  if (host.console_tone) ioctl(host.terminal, KIOCSOUND, 0UL);
  close(host.terminal);
  host.terminal = -1;
  host.console_tone = false;
}

uint8_t host_read_port(uint16_t port) {
  return port == SYSTEM_CONTROL_PORT ? host.control : 0;
}

void host_write_port(uint16_t port, uint8_t value) {
  switch (port) {
    case TIMER_MODE_PORT:
      host.low_byte_next = true;
      break;
    case TIMER_CHANNEL2_PORT:
      if (host.low_byte_next) {
        host.divisor = static_cast<uint16_t>((host.divisor & 0xFF00) | value);
      } else {
        host.divisor = static_cast<uint16_t>((host.divisor & 0x00FF) | (value << 8));
      }
      host.low_byte_next = !host.low_byte_next;
      break;
    case SYSTEM_CONTROL_PORT: {
      bool was_on = (host.control & 0x03) == 0x03;
      bool on = (value & 0x03) == 0x03;
      host.control = value;
      if (on && !was_on) start_tone();
      if (!on && was_on) stop_tone();
      break;
    }
    default:
      break;
  }
}

int32_t host_clock_ms() {
  auto elapsed = std::chrono::steady_clock::now() - program_start;
  return static_cast<int32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

const SpeakerPorts host_ports{host_read_port, host_write_port, host_clock_ms};
const SpeakerPorts* installed = nullptr;

}  // namespace

const SpeakerPorts& speaker_ports() {
  return installed ? *installed : host_ports;
}

void set_speaker_ports(const SpeakerPorts* ports) {
  installed = ports;
}

}  // namespace vernier

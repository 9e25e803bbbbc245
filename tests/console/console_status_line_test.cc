// The console's status line: it replaces itself in place, and it is erased
// before any other output, so the dialogue reads on as if it had never
// been there.
#include <gtest/gtest.h>

#include <string>

#include "console/console_io.h"
#include "tests/support/console_capture.h"
#include "vernier/alarm.h"
#include "vernier/speaker_port.h"

namespace {

TEST(ConsoleStatusLine, ShownInPlaceAndErasedBeforeTheDialogue) {
  ConsoleCapture console;
  con_write_line("selected 4472,4473");
  con_show_status("Writing VERNIER.OUT: 10%");
  con_show_status("Writing VERNIER.OUT: 20%");
  con_printf("YOUR OUTPUT IS ON FILE: %s\n", "VERNIER.OUT");
  EXPECT_EQ(console.output(),
            "selected 4472,4473\n"
            "\rWriting VERNIER.OUT: 10%\x1b[K"
            "\rWriting VERNIER.OUT: 20%\x1b[K"
            "\r\x1b[K"
            "YOUR OUTPUT IS ON FILE: VERNIER.OUT\n");
  EXPECT_FALSE(con_output_failed());
}

// Each way to write erases first, and only once: a second write, or a clear
// with nothing showing, adds nothing.
TEST(ConsoleStatusLine, EveryWriteErasesItOnce) {
  const struct {
    const char* name;
    void (*write)();
    const char* text;
  } writers[] = {
      {"con_write", [] { con_write("a"); }, "a"},
      {"con_write_line", [] { con_write_line("b"); }, "b\n"},
      {"con_printf", [] { con_printf("%d", 7); }, "7"},
      {"con_clear_status", [] { con_clear_status(); }, ""},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.name);
    ConsoleCapture console;
    con_show_status("busy");
    w.write();
    w.write();
    con_clear_status();
    EXPECT_EQ(console.output(), std::string("\rbusy\x1b[K\r\x1b[K") + w.text + w.text);
  }
}

// Nothing showing, nothing erased: a run without a status line writes what
// it always wrote.
TEST(ConsoleStatusLine, NoneShownNoneErased) {
  ConsoleCapture console;
  con_write("TWO PLATE");
  con_clear_status();
  con_write_line("");
  EXPECT_EQ(console.output(), "TWO PLATE\n");
}

// A run ended by a signal erases the line with one write(2), once.
TEST(ConsoleStatusLine, ErasedFromASignalHandler) {
  ConsoleCapture console;
  con_show_status("Writing VERNIER.OUT: 50%");
  con_clear_status_from_signal();
  con_clear_status_from_signal();
  con_clear_status();
  EXPECT_EQ(console.output(), "\rWriting VERNIER.OUT: 50%\x1b[K\r\x1b[K");
}

TEST(ConsoleStatusLine, InMemoryConsoleIsNoTerminal) {
  ConsoleCapture console;
  EXPECT_FALSE(con_output_is_terminal());
}

// The tone may be the terminal's bell, on the screen of the status line:
// the line goes first.
TEST(ConsoleStatusLine, TheToneErasesIt) {
  static std::string* output_at_tone;
  static ConsoleCapture* capture;
  static const SpeakerPorts silent{[](uint16_t) -> uint8_t { return 0; },
                                   [](uint16_t port, uint8_t value) {
                                     if (port == SYSTEM_CONTROL_PORT && (value & 0x03) == 0x03) {
                                       *output_at_tone = capture->output();
                                     }
                                   },
                                   [] {
                                     static int32_t now = 0;
                                     return now += 50;
                                   }};
  std::string seen;
  output_at_tone = &seen;
  ConsoleCapture console;
  capture = &console;
  set_speaker_ports(&silent);
  con_show_status("Writing VERNIER.OUT: 50%");
  sound_alarm(ALARM_FREQUENCY_HZ, ALARM_DURATION_MS);
  set_speaker_ports(nullptr);
  EXPECT_EQ(seen, "\rWriting VERNIER.OUT: 50%\x1b[K\r\x1b[K");
}

}  // namespace

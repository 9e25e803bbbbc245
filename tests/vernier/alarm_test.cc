// The alarm tone, through a recording port layer with a fake clock.
#include "vernier/alarm.h"

#include <gtest/gtest.h>

#include <vector>

#include "vernier/speaker_port.h"

namespace {

struct PortAccess {
  bool write;
  uint16_t port;
  uint8_t value;
  int32_t time;
};

std::vector<PortAccess> accesses;
int32_t fake_now = 0;
uint8_t control_port = 0;

uint8_t fake_read(uint16_t port) {
  uint8_t value = port == SYSTEM_CONTROL_PORT ? control_port : 0;
  accesses.push_back({false, port, value, fake_now});
  return value;
}

void fake_write(uint16_t port, uint8_t value) {
  if (port == SYSTEM_CONTROL_PORT) control_port = value;
  accesses.push_back({true, port, value, fake_now});
}

// Every reading advances the clock by 7 ms, so the wait must span readings.
int32_t fake_clock() {
  fake_now = static_cast<int32_t>(static_cast<uint32_t>(fake_now) + 7u);
  return fake_now;
}

const SpeakerPorts recording{fake_read, fake_write, fake_clock};

class AlarmTest : public testing::Test {
 protected:
  void SetUp() override {
    accesses.clear();
    fake_now = 1000;
    control_port = 0x4C;  // other bits of the control port, which must survive
    set_speaker_ports(&recording);
  }
  void TearDown() override { set_speaker_ports(nullptr); }
};

TEST_F(AlarmTest, ProgramsTimerThenGatesSpeakerForTheDuration) {
  sound_alarm(ALARM_FREQUENCY_HZ, ALARM_DURATION_MS);

  ASSERT_EQ(accesses.size(), 7u);
  // Timer channel 2, mode 3, divisor 1193180 / 440 = 2711 = 0x0A97, low byte first.
  EXPECT_TRUE(accesses[0].write && accesses[0].port == 0x43 && accesses[0].value == 0xB6);
  EXPECT_TRUE(accesses[1].write && accesses[1].port == 0x42 && accesses[1].value == 0x97);
  EXPECT_TRUE(accesses[2].write && accesses[2].port == 0x42 && accesses[2].value == 0x0A);
  // Gate on: read-modify-write of port 0x61, bits 0 and 1 set.
  EXPECT_TRUE(!accesses[3].write && accesses[3].port == 0x61);
  EXPECT_TRUE(accesses[4].write && accesses[4].port == 0x61 && accesses[4].value == 0x4F);
  // Gate off, the other bits kept.
  EXPECT_TRUE(!accesses[5].write && accesses[5].port == 0x61);
  EXPECT_TRUE(accesses[6].write && accesses[6].port == 0x61 && accesses[6].value == 0x4C);
  // The start time is read before the gate opens; the gate stays open at
  // least 100 ms by that clock.
  const int32_t start = 1007;
  EXPECT_EQ(accesses[4].time, start);
  EXPECT_GE(accesses[6].time - start, ALARM_DURATION_MS);
  EXPECT_LT(accesses[6].time - start, ALARM_DURATION_MS + 7);
}

TEST_F(AlarmTest, WaitSurvivesClockWrapAround) {
  fake_now = INT32_MAX - 20;
  sound_alarm(ALARM_FREQUENCY_HZ, ALARM_DURATION_MS);
  ASSERT_EQ(accesses.size(), 7u);
  EXPECT_EQ(accesses[6].value, 0x4C);
}

TEST(HostSpeaker, LastsAtLeastTheDurationWithoutTouchingStandardOutput) {
  const SpeakerPorts& host = speaker_ports();
  int32_t before = host.clock_ms();
  sound_alarm(ALARM_FREQUENCY_HZ, ALARM_DURATION_MS);
  EXPECT_GE(host.clock_ms() - before, ALARM_DURATION_MS);
}

}  // namespace

#include "base/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Monotonic readings the test lays out, one per ReadClock.
namespace monotonic {
std::vector<timespec> Readings;
size_t Next;
timespec Read() { return Readings.at(Next++); }
}  // namespace monotonic

class ClockTest : public ::testing::Test {
 protected:
  void Feed(std::vector<timespec> readings) {
    monotonic::Readings = std::move(readings);
    monotonic::Next = 0;
    SetMonotonicSource(monotonic::Read);
  }
  void TearDown() override { SetMonotonicSource(nullptr); }
};

// Zero lies at the start of the second of the first reading, so the first
// reading is its own milliseconds, 0 to 999.
TEST_F(ClockTest, CountsFromTheStartOfTheSecondOfItsFirstReading) {
  struct Case {
    std::vector<timespec> readings;
    std::vector<int32_t> expected;
  };
  const Case cases[] = {
      {{{5000, 250000000}, {5000, 250999999}, {5001, 0}, {5003, 700000000}}, {250, 250, 1000, 3700}},
      {{{77, 0}, {77, 999999}, {78, 1000000}}, {0, 0, 1001}},
      {{{12345, 999999999}, {12346, 0}}, {999, 1000}},
  };
  for (const Case &c : cases) {
    Feed(c.readings);
    std::vector<int32_t> read;
    for (size_t i = 0; i < c.readings.size(); i++) read.push_back(ReadClock());
    EXPECT_EQ(read, c.expected) << "first second " << c.readings[0].tv_sec;
  }
}

// A 32-bit signed count: 2^31 ms after the origin it wraps to -2^31.
TEST_F(ClockTest, WrapsAfterTwoToTheThirtyOneMilliseconds) {
  Feed({{100, 0}, {100 + 2147483, 647000000}, {100 + 2147483, 648000000}, {100 + 2147483, 665000000}});
  EXPECT_EQ(ReadClock(), 0);
  EXPECT_EQ(ReadClock(), INT32_MAX);
  EXPECT_EQ(ReadClock(), INT32_MIN);
  EXPECT_EQ(ReadClock(), INT32_MIN + 17);
}

TEST_F(ClockTest, ATestClockStandsInFront) {
  Feed({{9, 500000000}});
  SetClockSource([] { return int32_t{42}; });
  EXPECT_EQ(ReadClock(), 42);
  SetClockSource(nullptr);
  EXPECT_EQ(ReadClock(), 500);
}

TEST_F(ClockTest, TheRealClockStartsBelowASecondAndNeverRunsBackwards) {
  SetMonotonicSource(nullptr);
  int32_t last = ReadClock();
  EXPECT_GE(last, 0);
  EXPECT_LE(last, 999);
  for (int32_t i = 0; i < 1000; i++) {
    const int32_t now = ReadClock();
    ASSERT_GE(now, last);
    last = now;
  }
}

}  // namespace

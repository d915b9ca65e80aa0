#include "sim/ft232_port.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr std::uint32_t Baud = 62500;
constexpr long long Us = 1'000;

struct PortFixture : ::testing::Test {
    std::vector<TLineSample> samples;
    TFt232Port port{TFt232Port::DefaultClockFactor,
                    [this](const TLineSample& sample) { samples.push_back(sample); }};

    void SetUp() override {
        port.setBaudRate(Baud, 0);
        port.setBitMode(TFt232Port::AsyncBitBangMode, 0xFF, 0);
    }
    long long write(std::size_t count, long long t) {
        const std::vector<std::uint8_t> bytes(count, 0x5A);
        return port.write(bytes.data(), bytes.size(), t);
    }
};

struct TClockCase {
    int factor;
    long long period;
};

class PortClock : public ::testing::TestWithParam<TClockCase> {};

TEST_P(PortClock, SetsOneByteOnTheLinesPerBitBangClockPeriod) {
    std::vector<long long> times;
    TFt232Port port(GetParam().factor, [&](const TLineSample& s) { times.push_back(s.timeNs); });
    port.setBaudRate(Baud, 0);
    port.setBitMode(TFt232Port::AsyncBitBangMode, 0xFF, 0);
    const std::uint8_t bytes[] = {1, 2, 3};
    port.write(bytes, 3, 7 * Us);
    const long long p = GetParam().period;
    EXPECT_EQ(times, (std::vector<long long>{7 * Us, 7 * Us + p, 7 * Us + 2 * p}));
}

INSTANTIATE_TEST_SUITE_P(Factors, PortClock,
                         ::testing::Values(TClockCase{4, 4 * Us}, TClockCase{16, 1 * Us}));

TEST_F(PortFixture, AWriteReturnsWhenAllButTheLast128BytesAreClockedOut) {
    EXPECT_EQ(write(128, 1 * Us), 1 * Us);
    EXPECT_EQ(write(277, 10'000 * Us), 10'000 * Us + (277 - 128) * 4 * Us);
}

TEST_F(PortFixture, AWriteWhileBytesAreQueuedGoesOutBehindThem) {
    write(200, 0);  // clocked out until 800 us
    const long long returned = write(10, 100 * Us);
    EXPECT_EQ(samples[200].timeNs, 800 * Us);
    EXPECT_EQ(samples[200].byteIndex, 200);
    // 210 bytes queued back to back: 128 are left from 82 x 4 us on.
    EXPECT_EQ(returned, 328 * Us);
}

TEST_F(PortFixture, AWriteAfterTheQueueDrainedStartsAtItsOwnTime) {
    write(10, 0);
    write(1, 1'000 * Us);
    EXPECT_EQ(samples.back().timeNs, 1'000 * Us);
}

TEST_F(PortFixture, LinesSetAsInputsReadHigh) {
    port.setBitMode(TFt232Port::AsyncBitBangMode, 0x0F, 0);
    const std::uint8_t zero = 0x00;
    port.write(&zero, 1, 0);
    EXPECT_EQ(port.lines(), 0xF0);
}

TEST_F(PortFixture, ARateOfZeroIsIgnored) {
    port.setBaudRate(0, 0);
    write(2, 0);
    EXPECT_EQ(samples[1].timeNs, 4 * Us);
}

TEST_F(PortFixture, BytesOutsideBitBangModeNeverReachTheLinesAndAreRecorded) {
    port.setBitMode(TFt232Port::ResetMode, 0xFF, 0);
    EXPECT_EQ(write(3, 5 * Us), 5 * Us);
    EXPECT_TRUE(samples.empty());
    EXPECT_FALSE(port.driven());
    EXPECT_EQ(port.bytesOutsideBitBang().count(), 3);
    EXPECT_EQ(port.bytesOutsideBitBang().first()[0].byteIndex, 0);
    EXPECT_EQ(port.bytesOutsideBitBang().first()[0].timeNs, 5 * Us);
    // The stray bytes still count in the positions of later ones.
    port.setBitMode(TFt232Port::AsyncBitBangMode, 0xFF, 0);
    write(1, 10 * Us);
    EXPECT_EQ(samples.at(0).byteIndex, 3);
}

}  // namespace

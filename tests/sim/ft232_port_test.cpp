#include "sim/ft232_port.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr std::uint32_t Baud = 62500;
constexpr long long Us = 1'000;

struct PortFixture : ::testing::Test {
    std::vector<TLineSample> samples;
    TFt232Port port{TFt232Port::DefaultClockFactor};

    void SetUp() override {
        port.setBaudRate(Baud, 0);
        port.setBitMode(TFt232Port::AsyncBitBangMode, 0xFF, 0);
    }
    long long write(std::size_t count, long long t) {
        const std::vector<std::uint8_t> bytes(count, 0x5A);
        return write(bytes.data(), bytes.size(), t);
    }
    long long write(const std::uint8_t* bytes, std::size_t count, long long t) {
        return port.write(bytes, count, t,
                          [this](const TLineSample& sample) { samples.push_back(sample); });
    }
};

struct TClockCase {
    int factor;
    long long period;
};

class PortClock : public ::testing::TestWithParam<TClockCase> {};

TEST_P(PortClock, SetsOneByteOnTheLinesPerBitBangClockPeriod) {
    std::vector<long long> times;
    TFt232Port port(GetParam().factor);
    port.setBaudRate(Baud, 0);
    port.setBitMode(TFt232Port::AsyncBitBangMode, 0xFF, 0);
    const std::uint8_t bytes[] = {1, 2, 3};
    port.write(bytes, 3, 7 * Us, [&](const TLineSample& s) { times.push_back(s.timeNs); });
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

// A rate change lets the bytes already queued finish at their own rate, and they still fill
// the chip's buffer: a write after it returns once all but 128 of both are clocked out.
struct TRateChangeCase {
    const char* name;
    std::size_t queuedAtZero;  // written at t = 0, 4 us each
    std::uint32_t baud;        // set at ChangeAt
    std::size_t written;       // at ChangeAt + 1 ns
    long long returns;
    long long firstWrittenAt;  // where the write's first byte lands on the lines
};

constexpr long long ChangeAt = 3'488'000;

class PortRateChange : public PortFixture, public ::testing::WithParamInterface<TRateChangeCase> {};

TEST_P(PortRateChange, TheBytesQueuedBeforeStillCountAgainstTheBuffer) {
    const TRateChangeCase& test = GetParam();
    write(test.queuedAtZero, 0);
    port.setBaudRate(test.baud, ChangeAt);
    EXPECT_EQ(write(test.written, ChangeAt + 1), test.returns);
    EXPECT_EQ(samples.at(test.queuedAtZero).timeNs, test.firstWrittenAt);
}

INSTANTIATE_TEST_SUITE_P(
    Queues, PortRateChange,
    ::testing::Values(
        // 128 bytes left of the 1000 (until 4 ms): 100 more make 228, so 100 go first.
        TRateChangeCase{"FullBufferThenAShortWrite", 1000, Baud, 100, 3'888'000, 4'000'000},
        TRateChangeCase{"NothingQueued", 10, Baud, 200, ChangeAt + 1 + 72 * 4 * Us, ChangeAt + 1},
        // 28 bytes of the 900 left (until 3.6 ms) and 110 new: 10 go first.
        TRateChangeCase{"FewerThan128Queued", 900, Baud, 110, 3'528'000, 3'600'000},
        TRateChangeCase{"ExactlyTheBufferWritten", 1000, Baud, 128, 4'000'000, 4'000'000},
        TRateChangeCase{"MoreThanTheBufferWritten", 1000, Baud, 200, 4'288'000, 4'000'000},
        // The old bytes keep 4 us each; the new ones take 2 us.
        TRateChangeCase{"ADifferentRateBufferFromOldBytes", 1000, 2 * Baud, 100, 3'888'000,
                        4'000'000},
        TRateChangeCase{"ADifferentRateBufferFromNewBytes", 1000, 2 * Baud, 300, 4'344'000,
                        4'000'000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PortFixture, BytesQueuedAtSeveralRatesAllCountAgainstTheBuffer) {
    write(1000, 0);
    port.setBaudRate(2 * Baud, ChangeAt);
    EXPECT_EQ(write(10, ChangeAt + 1), 3'528'000);  // 2 us each from 4 ms on
    port.setBaudRate(Baud, ChangeAt + 2);
    EXPECT_EQ(write(100, ChangeAt + 3), 3'928'000);
    EXPECT_EQ(samples.at(1010).timeNs, 4'020'000);
}

TEST_F(PortFixture, LinesSetAsInputsReadHigh) {
    port.setBitMode(TFt232Port::AsyncBitBangMode, 0x0F, 0);
    const std::uint8_t zero = 0x00;
    write(&zero, 1, 0);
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

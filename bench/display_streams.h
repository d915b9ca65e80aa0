// The port byte streams the display component sends for each operation, with the pauses of
// its open, and the floors they are measured against: the wire time at a bit-bang clock and
// the controller's own execution time.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace bench {

// The display component's pauses in its open: bit-bang settle, idle to init, init to text.
constexpr long long SettleNs = 20'000'000;
constexpr long long IdleToInitNs = 1'000'000;
constexpr long long InitToTextNs = 2'000'000;
// The layout ftlcd-send and the window use: two halves of 8 cells.
constexpr int LineLength = 8;
constexpr bool DoubleLine = true;
constexpr char SampleText[] = "NAPIS TESTOWY";

// A pause of the host, then a write.
struct TStep {
    long long pauseNs;
    QByteArray bytes;
};

// port is the port image, as the component keeps it from one stream to the next.
std::vector<TStep> OpenSteps(std::uint8_t& port);
QByteArray TextBytes(std::uint8_t& port, const QByteArray& text);

long long PortBytes(const std::vector<TStep>& steps);
// When the host is free again with no work of its own: pauses and writes on the chip's
// timeline, each write returning once all but the chip's buffer is clocked out.
long long HostFreeNs(const std::vector<TStep>& steps, int clockFactor);
// The time the chip takes to clock the bytes out.
long long WireNs(long long portBytes, int clockFactor);
// The sum of the execution times of the controller bytes the stream carries.
long long ControllerFloorNs(const QByteArray& stream);

}  // namespace bench

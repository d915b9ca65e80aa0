/*
 * Builds the byte streams of a display's open and of a text, and works out how long they take on
 * the simulated chip, on the wire and in the controller. The stream builders share the caller's
 * port image, which carries the line states from one stream to the next, so streams must be built
 * in the order they are sent. The timing functions only read finished streams.
 */
#include "display_streams.h"

#include "display/FtBbLcd.h"
#include "display/bitbang_encoder.h"
#include "sim/ft232_port.h"
#include "sim/hd44780_controller.h"
#include "support/controller_bytes.h"

namespace bench {

namespace {

constexpr long long NsPerSecond = 1'000'000'000;

}  // namespace

std::vector<TStep> OpenSteps(std::uint8_t& port) {
    std::vector<TStep> steps;
    steps.push_back({SettleNs, bitbang::IdleFill(port)});
    steps.push_back({IdleToInitNs, bitbang::InitStream(DefaultCableWiring(), port)});
    steps.push_back({InitToTextNs, TextBytes(port, TFtLcd::WelcomeText)});
    return steps;
}

QByteArray TextBytes(std::uint8_t& port, const QByteArray& text) {
    return bitbang::TextStream(DefaultCableWiring(), port, text, LineLength, DoubleLine);
}

long long PortBytes(const std::vector<TStep>& steps) {
    long long bytes = 0;
    for (const TStep& step : steps) bytes += step.bytes.size();
    return bytes;
}

long long HostFreeNs(const std::vector<TStep>& steps, int clockFactor) {
    TFt232Port port(clockFactor);
    port.setBaudRate(TFtLcd::BaudRate, 0);
    port.setBitMode(TFt232Port::AsyncBitBangMode, TFtLcd::AllLinesOutput, 0);
    long long t = 0;
    for (const TStep& step : steps) {
        // Each pause counts from the previous write's return, not from its last byte leaving the
        // chip, so it overlaps the draining of the buffer.
        t = port.write(reinterpret_cast<const std::uint8_t*>(step.bytes.constData()),
                       static_cast<std::size_t>(step.bytes.size()), t + step.pauseNs,
                       [](const TLineSample&) {});
    }
    return t;
}

long long WireNs(long long portBytes, int clockFactor) {
    return portBytes * NsPerSecond / (static_cast<long long>(TFtLcd::BaudRate) * clockFactor);
}

long long ControllerFloorNs(const QByteArray& stream) {
    using Controller = THd44780Controller;
    long long ns = 0;
    for (const TControllerByte& byte : ControllerBytes(stream)) {
        // A clear followed by one character adds ClearOrHomeNs, then InstructionNs +
        // RamWriteExtraNs.
        if (byte.data) {
            ns += Controller::InstructionNs + Controller::RamWriteExtraNs;
        } else if (byte.value != 0 && byte.value < bitbang::hd44780::EntryModeSet) {
            // Clear display (01) and return home (02, 03).
            ns += Controller::ClearOrHomeNs;
        } else {
            // A zero command byte also lands here and is charged as an ordinary instruction.
            ns += Controller::InstructionNs;
        }
    }
    return ns;
}

}  // namespace bench

/*
 * Builds the capture in memory by playing the part of a host and a recorder at once.
 * MakeSessionCapture encodes each update with the display's own encoders, and TCaptureWriter
 * stamps it with a made-up clock, formats it as one line and moves the clock on. No device is
 * opened and nothing waits, so the same arguments give the same records. One port image is handed
 * to the encoders from the open's streams to the last update.
 */
#include "session_capture.h"

#include "display_streams.h"

#include "device/capture_record.h"
#include "device/default_device.h"
#include "display/FtBbLcd.h"
#include "display/bitbang_encoder.h"
#include "display/glyph_table.h"

#include <cstdint>

namespace {

using TOp = TCaptureRecord::TOp;

constexpr long long NsPerSecond = 1'000'000'000;
// The tool's own pause between updates is longer; this keeps the capture dense.
constexpr long long GapNs = 100'000;

// Keeps the running time, the count of port bytes and the text together, so the records have to be
// made in the order they are to appear.
class TCaptureWriter {
  public:
    // Whole nanoseconds for each port byte, any fraction dropped. The product is widened before
    // multiplying, so it is not computed in int.
    explicit TCaptureWriter(int clockFactor)
        : FByteNs(NsPerSecond / (static_cast<long long>(TFtLcd::BaudRate) * clockFactor)) {}

    // The call at the writer's time, as the capture recorder writes it.
    void call(TCaptureRecord record) {
        record.t = FTime;
        record.handle = Handle;
        FText += FormatCaptureRecord(record) + '\n';
        // The gap is added after the stamp, so the first record has time 0 and the next 100000.
        FTime += GapNs;
    }
    void write(const QByteArray& bytes) {
        call({.op = TOp::Write, .data = bytes});
        // On top of the gap from call(), so the next record starts after these bytes have gone
        // out.
        FTime += bytes.size() * FByteNs;
        FBytes += bytes.size();
    }
    void pause(long long ns) { FTime += ns; }
    long long bytes() const { return FBytes; }
    QByteArray text() const { return FText; }

  private:
    static constexpr TFtHandle Handle = 1;

    const long long FByteNs;
    long long FTime = 0;
    long long FBytes = 0;
    QByteArray FText;
};

}  // namespace

TSessionCapture MakeSessionCapture(long long portBytes, int clockFactor) {
    TCaptureWriter capture(clockFactor);
    std::uint8_t port = bitbang::InitialPortImage(DefaultCableWiring());
    capture.call({.op = TOp::Open, .name = DefaultDeviceDescription});
    capture.call({.op = TOp::Baud, .baud = TFtLcd::BaudRate});
    capture.call({.op = TOp::BitMode, .mask = TFtLcd::AllLinesOutput});
    for (const bench::TStep& step : bench::OpenSteps(port)) {
        capture.pause(step.pauseNs);
        capture.write(step.bytes);
    }
    // Stays the result's last text when the open's streams alone reach portBytes and the loop
    // never runs.
    QByteArray text = TFtLcd::WelcomeText;
    // The total is checked between whole updates, so the capture can end somewhat above portBytes
    // but not below it.
    for (long long update = 0; capture.bytes() < portBytes; ++update) {
        switch (update % 3) {
            case 0:
                // Seven characters and nine digits fill the 16 cells: update 3 gives "UPDATE
                // 000000003".
                text = "UPDATE " + QByteArray::number(update).rightJustified(9, '0');
                capture.write(bench::TextBytes(port, text));
                break;
            case 1:
                capture.write(bitbang::GlyphStream(DefaultCableWiring(), port, GlyphTable()));
                break;
            case 2:
                // Every third update flips the parity, so the light alternates: on at update 2,
                // off at 5, on at 8.
                capture.write(QByteArray(1, static_cast<char>(bitbang::BacklightByte(
                                                DefaultCableWiring(), port, update % 2 == 0))));
                break;
        }
    }
    capture.call({.op = TOp::Close});
    return {capture.text(), capture.bytes(), text};
}

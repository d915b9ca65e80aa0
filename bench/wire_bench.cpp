// Display updates on the wire: the display component through the libftdi1 backend, and the
// two usual ways of other tools (usual_ways.h), each on the emulated FT232R of the USB tests
// (the real libftdi1 and libusb path), counting its USB transfers and port bytes and timing
// each operation until the host is free again. Beside them, the floors of each operation:
// the wire time at 4 and 16 pin updates per baud period, the controller's execution time,
// and for the open the host-free floor (its pauses and writes with no work of the host's
// own). Runs under umockdev's preload (tests/usb/with_umockdev).
#include "display_streams.h"
#include "usual_ways.h"

#include "display/FtBbLcd.h"
#include "display/bitbang_encoder.h"
#include "display/glyph_table.h"
#include "usb_testbed.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Session is the open, the glyphs, the text and the close timed as one; the others are timed
// singly.
enum class TOperation { Open, Text, Glyphs, Backlight, Session };
enum class TWay { Ours, FourBytesAndSleep, BytePerWrite };

constexpr TOperation Operations[] = {TOperation::Open, TOperation::Text, TOperation::Glyphs,
                                     TOperation::Backlight, TOperation::Session};
constexpr int ClockFactors[] = {TFt232Port::DefaultClockFactor, TFt232Port::AppNoteClockFactor};
// Both the display component and the usual ways find the chip by this string, so it has to match
// the description of the emulated device.
constexpr char Description[] = "usb_lcd_driver";

// The names become part of the benchmark names, so changing one breaks filters and any comparison
// by name.
const char* OperationName(TOperation operation) {
    switch (operation) {
        case TOperation::Open:
            return "open";
        case TOperation::Text:
            return "text";
        case TOperation::Glyphs:
            return "glyphs";
        case TOperation::Backlight:
            return "backlight";
        case TOperation::Session:
            return "session";
    }
    return "";
}

const char* WayName(TWay way) {
    switch (way) {
        case TWay::Ours:
            return "ours";
        case TWay::FourBytesAndSleep:
            return "four_bytes_and_sleep";
        case TWay::BytePerWrite:
            return "byte_per_write";
    }
    return "";
}

// The streams the display component sends for an operation, with the pauses before each.
std::vector<bench::TStep> OperationSteps(TOperation operation) {
    // The open, text and glyph streams are encoded on each call, in this order and with one port
    // image, whichever operation is asked for.
    std::uint8_t port = bitbang::InitialPortImage(DefaultCableWiring());
    std::vector<bench::TStep> open = bench::OpenSteps(port);
    const QByteArray text = bench::TextBytes(port, bench::SampleText);
    const QByteArray glyphs = bitbang::GlyphStream(DefaultCableWiring(), port, GlyphTable());
    switch (operation) {
        case TOperation::Open:
            return open;
        case TOperation::Text:
            return {{0, text}};
        case TOperation::Glyphs:
            return {{0, glyphs}};
        case TOperation::Backlight:
            return {{0, QByteArray(1, static_cast<char>(bitbang::BacklightByte(DefaultCableWiring(),
                                                                               port, true)))}};
        case TOperation::Session:
            // Glyphs go before the text, the order in which TDriver::run makes the same session;
            // the floors are for that order only as long as the two agree.
            open.push_back({0, glyphs});
            open.push_back({0, text});
            return open;
    }
    return {};
}

// One way of driving the display, opened or not, on the device plugged in.
class TDriver {
  public:
    // An engaged FUsual marks a usual way, and each operation branches on it. FLcd is set up in
    // either case but activated only for Ours.
    explicit TDriver(TWay way) : FWay(way) {
        FLcd.SetDeviceDescription(Description);
        FLcd.SetLineLength(bench::LineLength);
        FLcd.SetDoubleLine(bench::DoubleLine);
        if (way != TWay::Ours) {
            FUsual.emplace(way == TWay::FourBytesAndSleep ? TUsualWay::FourBytesAndSleep
                                                          : TUsualWay::BytePerWrite);
        }
    }
    // Closes the component's device; a usual way's chip is closed by FUsual's own destructor,
    // which runs after this body.
    ~TDriver() { FLcd.SetActive(false); }

    // Text, Glyphs and Backlight need an Open run before them on the same driver; Session opens
    // and closes by itself.
    bool run(TOperation operation) {
        switch (operation) {
            case TOperation::Open:
                return open();
            case TOperation::Text:
                return text();
            case TOperation::Glyphs:
                return glyphs();
            case TOperation::Backlight:
                // The component's setter is called for its effect, and the comma hands on ok() as
                // the result.
                return FUsual ? FUsual->setBacklight(true) : (FLcd.SetBacklight(true), ok());
            case TOperation::Session:
                // The first failure ends the session, and the destructors then do the closing.
                // close() itself returns true, so the result is that of the three steps before it.
                return open() && glyphs() && text() && close();
        }
        return false;
    }

  private:
    // The component's calls are judged by its state afterwards: still active, and no write error.
    bool ok() const { return FLcd.Active() && !FLcd.WriteError(); }
    bool open() {
        if (!FUsual) {
            FLcd.SetActive(true);
            return ok();
        }
        if (!FUsual->open(Description, TFtLcd::BaudRate)) return false;
        // The usual ways replay the component's own open, with the same pauses, slept by the host,
        // and the same controller bytes recovered from its port streams. The ways thus differ in
        // how they send, not in what they tell the controller.
        for (const bench::TStep& step : OperationSteps(TOperation::Open)) {
            std::this_thread::sleep_for(std::chrono::nanoseconds(step.pauseNs));
            if (!FUsual->send(ControllerBytes(step.bytes))) return false;
        }
        return true;
    }
    bool text() {
        if (!FUsual) {
            FLcd.SetText(bench::SampleText);
            return ok();
        }
        // OperationSteps gives exactly one step for Text, and likewise for Glyphs below, so index
        // 0 is the whole stream.
        return FUsual->send(ControllerBytes(OperationSteps(TOperation::Text)[0].bytes));
    }
    bool glyphs() {
        if (!FUsual) {
            FLcd.WriteCGRam(GlyphTable());
            return ok();
        }
        return FUsual->send(ControllerBytes(OperationSteps(TOperation::Glyphs)[0].bytes));
    }
    bool close() {
        if (!FUsual) FLcd.SetActive(false);
        // Destroying the usual way closes its chip inside the timed session. FUsual is then empty,
        // which elsewhere means Ours, so this has to be the driver's last operation.
        FUsual.reset();
        return true;
    }

    TWay FWay;
    TFtLcd FLcd{nullptr};
    std::optional<TUsualWayLcd> FUsual;
};

// Bytes of the transfers from index from onwards: with sizes 4, 4, 1 and from 1 the sum is 5. It
// is 0 when nothing was added.
long long TransferBytes(const std::vector<QByteArray>& transfers, std::size_t from) {
    long long bytes = 0;
    for (std::size_t i = from; i < transfers.size(); ++i) bytes += transfers[i].size();
    return bytes;
}

// Each iteration replugs the device, makes a new driver, opens it untimed if the operation needs
// that, then times the operation alone. The transfers are read from the emulated chip afterwards,
// so the counting is outside the measured time.
void BM_Wire(benchmark::State& state, TOperation operation, TWay way, int clockFactor) {
    TUsbTestbed bus;
    if (!TUsbTestbed::Reachable()) {
        state.SkipWithError("run under umockdev's preload (tests/usb/with_umockdev)");
        return;
    }
    TEmulatedUsbDevice& device = bus.plugIn({}, clockFactor);
    long long transfers = 0;
    long long bytes = 0;
    long long lostStrobes = 0;
    for (auto _ : state) {
        bus.unplug(device);
        bus.plugBack(device);
        // Lives for one iteration. Its destructor closes the device after the figures are taken
        // and before the next unplug, so closing is timed only as part of Session.
        TDriver driver(way);
        if (operation != TOperation::Open && operation != TOperation::Session &&
            !driver.run(TOperation::Open)) {
            state.SkipWithError("the display did not open");
            return;
        }
        // Taken after the untimed open, so that open's transfers are left out of the operation's
        // count.
        const std::size_t before = device.chip().bulkOutTransfers().size();
        const auto start = Clock::now();
        const bool done = driver.run(operation);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!done) {
            state.SkipWithError("a write failed");
            return;
        }
        const std::vector<QByteArray> after = device.chip().bulkOutTransfers();
        transfers += static_cast<long long>(after.size() - before);
        bytes += TransferBytes(after, before);
        // Added as the chip reports it, with no earlier value subtracted, unlike the transfers and
        // bytes.
        lostStrobes += device.chip().faults().lostStrobes.count();
    }
    // The totals run over all iterations, so they are averaged: 10 transfers in 5 iterations are
    // reported as 2.
    const auto perIteration = [&](long long total) {
        return benchmark::Counter(static_cast<double>(total) / state.iterations());
    };
    state.counters["transfers"] = perIteration(transfers);
    state.counters["port_bytes"] = perIteration(bytes);
    state.counters["lost_strobes"] = perIteration(lostStrobes);
    // The floors depend on the operation and clock factor, not on the way, so they are reported
    // once, beside Ours.
    if (way != TWay::Ours) return;
    const std::vector<bench::TStep> steps = OperationSteps(operation);
    QByteArray stream;
    // The controller's floor is worked out from the joined bytes alone, without the pauses; the
    // host-free floor below takes the steps with them.
    for (const bench::TStep& step : steps) stream += step.bytes;
    const long long portBytes = bench::PortBytes(steps);
    state.counters["wire_ns"] = static_cast<double>(bench::WireNs(portBytes, clockFactor));
    state.counters["controller_floor_ns"] = static_cast<double>(bench::ControllerFloorNs(stream));
    state.counters["host_free_floor_ns"] =
        static_cast<double>(bench::HostFreeNs(steps, clockFactor));
}

// The device lookup and open alone, the part of the display's open that has no floor of its
// own: libftdi1 and libusb find the chip, read its strings and claim it.
void BM_DeviceOpen(benchmark::State& state, int clockFactor) {
    TUsbTestbed bus;
    TEmulatedUsbDevice& device = bus.plugIn({}, clockFactor);
    for (auto _ : state) {
        bus.unplug(device);
        bus.plugBack(device);
        TFtHandle handle = NoDevice;
        TFtFailure failure;
        const auto start = Clock::now();
        const bool opened = FtOpenByDescription(Description, handle, failure);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        // After the time is taken, so closing is not in the figure, and before the check, so it
        // runs on failure as well. The handle starts as NoDevice to have a defined value then.
        FtClose(handle);
        if (!opened) {
            state.SkipWithError("the chip did not open");
            return;
        }
    }
}

// For each clock factor, one device open and five operations in three ways: 16 benchmarks, 32 in
// all. The iterations are fixed because each one replugs the device, which the manual time does
// not show to the library.
void RegisterAll() {
    for (const int factor : ClockFactors) {
        benchmark::RegisterBenchmark(("DeviceOpen/ours/" + std::to_string(factor)).c_str(),
                                     BM_DeviceOpen, factor)
            ->Iterations(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        for (const TOperation operation : Operations) {
            for (const TWay way : {TWay::Ours, TWay::FourBytesAndSleep, TWay::BytePerWrite}) {
                // A single-byte write per port byte takes seconds a session: fewer rounds.
                const int iterations = way == TWay::BytePerWrite ? 2 : 5;
                // For example "Wire/text/ours/16": operation, way, clock factor.
                const std::string name = std::string("Wire/") + OperationName(operation) + "/" +
                                         WayName(way) + "/" + std::to_string(factor);
                benchmark::RegisterBenchmark(name.c_str(), BM_Wire, operation, way, factor)
                    ->Iterations(iterations)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Registration comes before the run, which picks from what is registered by the filter given
    // on the command line.
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    // Initialize has taken the library's own flags out of argv, so anything left is a mistyped or
    // unknown argument and nothing is run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Host work per update: building a text, glyph or backlight stream and handing it to the chip
// API, in process, and on a 20x4 module the whole text beside one row written alone (a marquee's
// step), against the time the chip needs to clock that stream out at 16 pin updates
// per baud period. The chip behind the API takes the bytes and does nothing, so only the
// host's own work is timed. Each update on the tool's own cable and on another (every line on
// another bit, the backlight switched on when high), whose map the streams are built for.
#include "display_streams.h"

#include "display/FtBbLcd.h"
#include "display/glyph_table.h"
#include "sim/ft232_port.h"

#include <benchmark/benchmark.h>
#include <string>
#include <utility>

namespace {

// Takes every call and its bytes, as a chip with room in its buffer would.
class TTakingBackend final : public TFtBackend {
  public:
    TFtFailure open(TDeviceOpenBy, const QByteArray&, TFtHandle& handle) override {
        handle = 1;
        return {};
    }
    void close(TFtHandle) override {}
    TFtFailure write(TFtHandle, const std::uint8_t* bytes, std::uint32_t count) override {
        FBytes += count;
        benchmark::DoNotOptimize(bytes);
        return {};
    }
    TFtFailure setBaudRate(TFtHandle, std::uint32_t) override { return {}; }
    TFtFailure setBitBangMode(TFtHandle, std::uint8_t) override { return {}; }

    long long bytes() const { return FBytes; }

  private:
    long long FBytes = 0;
};

enum class TUpdate { Text, Glyphs, Backlight, TwentyByFourText, TwentyByFourRow };

// A 20x4 module's layout: four lines of 20 (src/display/text_layout.h).
constexpr int TwentyByFourLineLength = 20;
constexpr int TwentyByFourLines = 4;
// The 20x4 rows: an announcement with a sender and a subject too long for its row.
constexpr char TwentyByFourText[] =
    "NOWE MAILE : 3      Jan Kowalski        Zaproszenie na spotkAla: Faktura";
constexpr char ScrollingSubject[] = "Zaproszenie na spotkanie w piatek o dziewiatej";
constexpr int ScrollingRow = 2;

// RS on bit 2, E on bit 3, the backlight on bit 1 switched on when high, D4-D7 reversed.
constexpr TCableWiring OtherCable({3, 2, 1, 7, 6, 5, 4}, TBacklightActive::High);

bool OnTwentyByFour(TUpdate update) {
    return update == TUpdate::TwentyByFourText || update == TUpdate::TwentyByFourRow;
}

void BM_HostWork(benchmark::State& state, TUpdate update, const TCableWiring& wiring) {
    TTakingBackend chip;
    FtSetBackend(&chip);
    {
        TFtLcd lcd(nullptr);
        lcd.SetDeviceDescription("usb_lcd_driver");
        lcd.SetWiring(wiring);
        lcd.SetLineLength(OnTwentyByFour(update) ? TwentyByFourLineLength : bench::LineLength);
        lcd.SetDoubleLine(bench::DoubleLine);
        if (OnTwentyByFour(update)) lcd.SetLinesNum(TwentyByFourLines);
        lcd.SetActive(true);
        const QByteArray subject = ScrollingSubject;
        const qsizetype lastOffset = subject.size() - TwentyByFourLineLength;
        qsizetype offset = 0;
        const QByteArray glyphs = GlyphTable();
        const long long before = chip.bytes();
        bool backlight = false;
        for (auto _ : state) {
            switch (update) {
                case TUpdate::Text:
                    lcd.SetText(bench::SampleText);
                    break;
                case TUpdate::Glyphs:
                    lcd.WriteCGRam(glyphs);
                    break;
                case TUpdate::Backlight:
                    backlight = !backlight;
                    lcd.SetBacklight(backlight);
                    break;
                case TUpdate::TwentyByFourText:
                    lcd.SetText(TwentyByFourText);
                    break;
                case TUpdate::TwentyByFourRow:
                    offset = offset == lastOffset ? 0 : offset + 1;
                    lcd.SetRow(ScrollingRow, subject.mid(offset));
                    break;
            }
        }
        const long long bytesPerUpdate = (chip.bytes() - before) / state.iterations();
        state.counters["port_bytes"] = static_cast<double>(bytesPerUpdate);
        state.counters["wire_16x_ns"] =
            static_cast<double>(bench::WireNs(bytesPerUpdate, TFt232Port::AppNoteClockFactor));
        lcd.SetActive(false);
    }
    FtSetBackend(nullptr);
}

// The median of several rounds: these machines are noisy.
void Rounds(benchmark::internal::Benchmark* benchmark) {
    benchmark->Repetitions(5)->ReportAggregatesOnly(true);
}

}  // namespace

int main(int argc, char** argv) {
    const std::pair<const char*, TUpdate> updates[] = {
        {"text", TUpdate::Text},
        {"glyphs", TUpdate::Glyphs},
        {"backlight", TUpdate::Backlight},
        {"text_20x4", TUpdate::TwentyByFourText},
        {"scroll_step_20x4", TUpdate::TwentyByFourRow}};
    const std::pair<const char*, TCableWiring> cables[] = {{"", DefaultCableWiring()},
                                                           {"_other_cable", OtherCable}};
    for (const auto& [name, update] : updates) {
        for (const auto& [suffix, wiring] : cables) {
            benchmark::RegisterBenchmark((std::string("BM_HostWork/") + name + suffix).c_str(),
                                         BM_HostWork, update, wiring)
                ->Unit(benchmark::kMicrosecond)
                ->Apply(Rounds);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

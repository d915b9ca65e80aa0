// The cable: which bit of the FT232's bit-bang port drives which line of the LCD module, and
// how the backlight's switch is driven. The encoder drives these lines and the emulated module
// reads them, so both take them from one TCableWiring. Lines the map leaves out are spare
// outputs held low; the module's R/W is tied to ground and its D0-D3 are left open.
//
// The tool's own cable (DefaultCableWiring): TXD (bit 0) to E, RXD (1) to RS, RTS# (2) spare,
// CTS# (3) to the backlight switch, on when low, DTR#, DSR#, DCD#, RI# (4-7) to D4..D7.
#pragma once

#include <QMap>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// The module's lines the cable drives, in the order they are named and written.
enum TCableLine { LineE, LineRS, LineBacklight, LineD4, LineD5, LineD6, LineD7, CableLineCount };
// The lines' names, as the settings file's [wiring] keys and ftlcd-send --wiring's items.
inline constexpr const char* CableLineNames[CableLineCount] = {"e",  "rs", "backlight", "d4",
                                                               "d5", "d6", "d7"};

// Whether the backlight is on when its line is low, on when it is high, or not switched at all.
enum class TBacklightActive : std::uint8_t { Low, High, None };
inline constexpr char BacklightActiveName[] = "backlight_active";
inline constexpr const char* BacklightActiveValues[] = {"low", "high", "none"};

inline constexpr int PortBits = 8;
// D4-D7: the 4-bit bus, one nibble of a controller byte at a time.
inline constexpr int DataLineCount = 4;
inline constexpr int NibbleValues = 1 << DataLineCount;
inline constexpr std::uint8_t NibbleMask = NibbleValues - 1;

class TCableWiring {
  public:
    // bits: each line's port bit, 0-7, each used once; bits[LineBacklight] is dropped when
    // active is None. ReadCableWiring checks a map a user gives.
    using TBits = std::array<std::uint8_t, CableLineCount>;
    constexpr TCableWiring(const TBits& bits, TBacklightActive active)
        : FBits(bits), FBacklightActive(active) {
        // An unswitched backlight has no bit: two such wirings are the same whatever was given.
        if (active == TBacklightActive::None) FBits[LineBacklight] = 0;
        // Each nibble's port bits, looked up for every nibble a stream sends.
        for (int nibble = 0; nibble < NibbleValues; ++nibble) {
            std::uint8_t lines = 0;
            for (int d = 0; d < DataLineCount; ++d) {
                if ((nibble & (1 << d)) != 0) lines |= mask(LineD4 + d);
            }
            FNibbleLines[static_cast<std::size_t>(nibble)] = lines;
        }
    }

    const TBits& bits() const { return FBits; }
    TBacklightActive backlightActive() const { return FBacklightActive; }

    constexpr std::uint8_t enableLine() const { return mask(LineE); }
    constexpr std::uint8_t registerSelectLine() const { return mask(LineRS); }
    // No line when the backlight is not switched.
    constexpr std::uint8_t backlightLine() const {
        return FBacklightActive == TBacklightActive::None ? 0 : mask(LineBacklight);
    }
    constexpr std::uint8_t dataLines() const { return FNibbleLines[NibbleMask]; }
    // A nibble (D7 its bit 3, D4 its bit 0) as the port bits that carry it.
    constexpr std::uint8_t onDataLines(std::uint8_t nibble) const {
        return FNibbleLines[nibble & NibbleMask];
    }
    // The backlight line's state for on or off: the bit set or clear, as its polarity says.
    constexpr std::uint8_t backlightLevel(bool on) const {
        const bool high = on == (FBacklightActive == TBacklightActive::High);
        return high ? backlightLine() : 0;
    }

    bool operator==(const TCableWiring&) const = default;

  private:
    constexpr std::uint8_t mask(int line) const {
        return static_cast<std::uint8_t>(1U << FBits[static_cast<std::size_t>(line)]);
    }

    TBits FBits;
    TBacklightActive FBacklightActive;
    std::array<std::uint8_t, NibbleValues> FNibbleLines{};
};

constexpr TCableWiring DefaultCableWiring() {
    return TCableWiring({0, 1, 3, 4, 5, 6, 7}, TBacklightActive::Low);
}

// A wiring as a user names it, or what is wrong with it: the item (a line's name or
// backlight_active) and the problem that follows its name ("uses bit 2, as rs does"). When
// value is not empty the problem is that the item does not take it, and the caller may quote it.
struct TCableWiringRead {
    std::optional<TCableWiring> wiring;
    QString item;
    QString problem;
    QString value;
};

// The wiring from its items, by name: each line's bit ("0" to "7"), and backlight_active
// (low when left out). An item left out or empty is not given; no item given at all is the
// tool's own cable. Otherwise every line must be given, the backlight's only when it is
// switched, each on a bit of its own.
TCableWiringRead ReadCableWiring(const QMap<QString, QString>& items);
// The same from one list, "e=0,rs=1,backlight=3,...": ftlcd-send --wiring's and the
// capture's. An unknown item, one given twice or one without "=" is refused by its name.
TCableWiringRead CableWiringFromList(const QString& list);
// The wiring as that list, every line in order and backlight_active last.
QString CableWiringList(const TCableWiring& wiring);

// Port bytes for the module's cable, built by hand so the model is tested against the
// datasheet's sequences and not against the display component's encoder: E on bit 0, RS on
// bit 1, the backlight switch on bit 3 (high = off), D4..D7 on bits 4..7.
#pragma once

#include "sim/lcd_module.h"

#include <cstdint>
#include <vector>

namespace porttest {

constexpr std::uint32_t Baud = 62500;
constexpr std::uint8_t AllOutputs = 0xFF;
constexpr std::uint8_t E = 0x01;
constexpr std::uint8_t RS = 0x02;
constexpr std::uint8_t BacklightOff = 0x08;
constexpr long long Us = 1'000;
constexpr long long Ms = 1'000'000;

// One nibble as three port bytes: data, E high, E low; the strobe falls on the third.
inline std::vector<std::uint8_t> Nibble(std::uint8_t nibble, bool rs = false) {
    const auto lines = static_cast<std::uint8_t>(nibble << 4 | (rs ? RS : 0) | BacklightOff);
    return {lines, static_cast<std::uint8_t>(lines | E), lines};
}

// A byte in 4-bit transfer: high nibble, then low nibble.
inline std::vector<std::uint8_t> Byte(std::uint8_t byte, bool rs = false) {
    std::vector<std::uint8_t> bytes = Nibble(byte >> 4, rs);
    const std::vector<std::uint8_t> low = Nibble(byte & 0x0F, rs);
    bytes.insert(bytes.end(), low.begin(), low.end());
    return bytes;
}

inline long long Send(TLcdModule& module, const std::vector<std::uint8_t>& bytes, long long t) {
    return module.write(bytes.data(), bytes.size(), t);
}

// A module of the given size in bit-bang mode at 62500 baud from power-on at time 0.
inline TLcdModule& InBitBangMode(TLcdModule& module) {
    module.setBaudRate(Baud, 0);
    module.setBitMode(TFt232Port::AsyncBitBangMode, AllOutputs, 0);
    return module;
}

}  // namespace porttest

// The tool's cable: which bit of the FT232's bit-bang port drives which line of the LCD module.
// The encoder drives these lines and the emulated module reads them, so both take them from
// here. Bit 2 (RTS#) is a spare output held low; the module's R/W is tied to ground and its
// D0-D3 are left open.
#pragma once

#include <cstdint>

namespace cable {

constexpr std::uint8_t EnableLine = 0x01;          // TXD to E: high only in a strobe byte
constexpr std::uint8_t RegisterSelectLine = 0x02;  // RXD to RS: 0 instruction, 1 data
constexpr std::uint8_t BacklightOffLine = 0x08;    // CTS# to the backlight switch: 0 = on
constexpr std::uint8_t DataLines = 0xF0;           // DTR#, DSR#, DCD#, RI# to D4..D7

}  // namespace cable

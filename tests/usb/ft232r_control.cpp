/*
 * Decodes control requests as the chip would and keeps the settings they change. answer clears the
 * reply and sorts requests by type: answerStandard serves string descriptors, answerVendor sets or
 * reads chip state. False refuses a request, while true with an empty reply accepts it with no
 * data to return. The divisor is held in eighths, so its fractions stay whole numbers, and the
 * baud rate is worked out from it on demand.
 */
#include "ft232r_control.h"

#include <algorithm>

namespace {

constexpr std::uint8_t DirectionIn = 0x80;
// The bits that tell standard, class and vendor requests apart; class requests match no case in
// answer and are refused.
constexpr std::uint8_t TypeMask = 0x60;
constexpr std::uint8_t StandardType = 0x00;
constexpr std::uint8_t VendorType = 0x40;

constexpr std::uint8_t GetDescriptor = 0x06;
constexpr std::uint8_t StringDescriptorType = 3;

// FTDI's vendor requests, as the chip numbers them.
enum TVendorRequest : std::uint8_t {
    Reset = 0x00,
    SetBaudRate = 0x03,
    PollModemStatus = 0x05,
    SetLatencyTimer = 0x09,
    GetLatencyTimer = 0x0A,
    SetBitMode = 0x0B,
};

// Modem status: bit 0 is always set; line status: transmitter holding register and
// transmitter empty.
constexpr std::uint8_t ModemStatus = 0x01;
constexpr std::uint8_t LineStatus = 0x60;

// The three-bit code of the divisor's fraction, in eighths, as the R and BM chips encode it.
constexpr int FractionEighths[8] = {0, 4, 2, 1, 3, 5, 6, 7};
constexpr int IntegerBits = 0x3FFF;
// Divisor values 0 and 1 are special: 3 MHz and 2 MHz.
constexpr int DivisorOneEighths = 8;
// One and a half in eighths, which turns 3 MHz into 2 MHz.
constexpr int DivisorOneAndHalfEighths = 12;

// Cuts the answer to the length the host asked for; a shorter answer goes out as it is, without
// padding.
void reply(std::vector<std::uint8_t>& out, std::vector<std::uint8_t> bytes, std::uint16_t length) {
    bytes.resize(std::min<std::size_t>(bytes.size(), length));
    out = std::move(bytes);
}

}  // namespace

bool TFt232rControl::answer(const TSetupPacket& setup, std::vector<std::uint8_t>& reply) {
    reply.clear();
    switch (setup.requestType & TypeMask) {
        case StandardType:
            return answerStandard(setup, reply);
        case VendorType:
            return answerVendor(setup, reply);
        default:
            return false;
    }
}

bool TFt232rControl::answerStandard(const TSetupPacket& setup,
                                    std::vector<std::uint8_t>& out) const {
    // Device and configuration descriptors come from sysfs; only strings travel the cable.
    const bool stringRequest = (setup.requestType & DirectionIn) != 0 &&
                               setup.request == GetDescriptor &&
                               (setup.value >> 8) == StringDescriptorType;
    if (!stringRequest) return false;
    std::vector<std::uint8_t> descriptor =
        ft232r::StringDescriptor(FIdentity, static_cast<std::uint8_t>(setup.value & 0xFF));
    // An empty descriptor stands for a string the chip does not have.
    if (descriptor.empty()) return false;
    reply(out, std::move(descriptor), setup.length);
    return true;
}

bool TFt232rControl::answerVendor(const TSetupPacket& setup, std::vector<std::uint8_t>& out) {
    const auto low = static_cast<std::uint8_t>(setup.value & 0xFF);
    switch (setup.request) {
        // Accepted without touching the divisor, latency or bit mode.
        case Reset:
            return true;
        case SetBaudRate:
            setDivisor(setup.value, setup.index);
            return true;
        case PollModemStatus:
            reply(out, StatusBytes(), setup.length);
            return true;
        case SetLatencyTimer:
            // Zero is refused and the previous latency stays.
            if (low == 0) return false;
            FLatencyMs = low;
            return true;
        case GetLatencyTimer:
            reply(out, {FLatencyMs}, setup.length);
            return true;
        case SetBitMode:
            // The low byte is the mask and the high byte the mode: 0x01FF gives mask 0xFF and mode
            // 0x01.
            FDirectionMask = low;
            FBitMode = static_cast<std::uint8_t>(setup.value >> 8);
            return true;
        default:
            return false;
    }
}

void TFt232rControl::setDivisor(std::uint16_t value, std::uint16_t index) {
    const int integer = value & IntegerBits;
    // The top two bits of value are the code's low bits, and bit 0 of index is its third. Value
    // 0xC003 with index 0 gives integer 3 and code 3, so 3 * 8 + 1 = 25 eighths, a divisor of
    // 3.125.
    const int code = (value >> 14) | ((index & 1) << 2);
    // Both special values must be caught before the general formula, which would make 0 eighths of
    // the first, leaving baudRate to divide by zero, and 8 instead of 12 of the second.
    if (integer == 0 && code == 0) {
        FDivisorEighths = DivisorOneEighths;
    } else if (integer == 1 && code == 0) {
        FDivisorEighths = DivisorOneAndHalfEighths;
    } else {
        FDivisorEighths = integer * 8 + FractionEighths[code];
    }
}

double TFt232rControl::baudRate() const {
    return BaseClockHz / divisor();
}

std::vector<std::uint8_t> TFt232rControl::StatusBytes() {
    return {ModemStatus, LineStatus};
}

// The type is checked too, because a standard request numbered 0x0B is USB's SET_INTERFACE.
bool TFt232rControl::IsSetBitMode(const TSetupPacket& setup) {
    return (setup.requestType & TypeMask) == VendorType && setup.request == SetBitMode;
}

// Reads a port stream the way the controller's 4-bit bus does: on each E strobe it takes RS
// and the data nibble, and pairs nibbles into bytes. Lets tests speak of instructions and
// characters instead of port bytes.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

struct TControllerByte {
    bool data = false;  // RS high
    std::uint8_t value = 0;
    bool operator==(const TControllerByte&) const = default;
};

inline std::vector<TControllerByte> ControllerBytes(const QByteArray& stream) {
    constexpr std::uint8_t Enable = 0x01, RegisterSelect = 0x02;
    std::vector<TControllerByte> bytes;
    bool haveHighNibble = false;
    std::uint8_t high = 0;
    std::uint8_t previous = 0;
    for (const char c : stream) {
        const auto port = static_cast<std::uint8_t>(c);
        const bool strobe = (port & Enable) && !(previous & Enable);
        previous = port;
        if (!strobe) continue;
        const auto nibble = static_cast<std::uint8_t>(port >> 4);
        if (!haveHighNibble) {
            high = nibble;
        } else {
            bytes.push_back(
                {(port & RegisterSelect) != 0, static_cast<std::uint8_t>((high << 4) | nibble)});
        }
        haveHighNibble = !haveHighNibble;
    }
    return bytes;
}

// The data bytes of a stream, in order (the characters or glyph rows it sends).
inline QByteArray DataBytes(const QByteArray& stream) {
    QByteArray data;
    for (const TControllerByte& byte : ControllerBytes(stream)) {
        if (byte.data) data += static_cast<char>(byte.value);
    }
    return data;
}

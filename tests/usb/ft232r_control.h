// The FT232R's answers on its control endpoint: the standard string requests and FTDI's vendor
// requests, with the settings they leave behind (clock divisor, bit mode, latency timer).
#pragma once

#include "ft232r_descriptors.h"

#include <cstdint>
#include <vector>

struct TSetupPacket {
    std::uint8_t requestType = 0;
    std::uint8_t request = 0;
    std::uint16_t value = 0;
    std::uint16_t index = 0;
    std::uint16_t length = 0;
};

class TFt232rControl {
  public:
    static constexpr double BaseClockHz = 3'000'000;
    static constexpr std::uint8_t AsyncBitBangMode = 0x01;

    explicit TFt232rControl(ft232r::TIdentity identity) : FIdentity(std::move(identity)) {}

    // Answers one control request; false stalls it. The answer to an IN request goes to reply,
    // no longer than the request asked for.
    bool answer(const TSetupPacket& setup, std::vector<std::uint8_t>& reply);

    // The divisor of the 3 MHz base clock last programmed, and the baud rate it gives.
    double divisor() const { return FDivisorEighths / 8.0; }
    double baudRate() const;
    std::uint8_t bitMode() const { return FBitMode; }
    std::uint8_t directionMask() const { return FDirectionMask; }
    // The two bytes every status answer and every bulk IN packet starts with.
    static std::vector<std::uint8_t> StatusBytes();
    // The request sets the bit mode (bit-bang, reset, ...).
    static bool IsSetBitMode(const TSetupPacket& setup);

  private:
    bool answerStandard(const TSetupPacket& setup, std::vector<std::uint8_t>& reply) const;
    bool answerVendor(const TSetupPacket& setup, std::vector<std::uint8_t>& reply);
    void setDivisor(std::uint16_t value, std::uint16_t index);

    ft232r::TIdentity FIdentity;
    int FDivisorEighths = 312 * 8 + 4;  // 9600 baud, as after power-up
    std::uint8_t FBitMode = 0;
    std::uint8_t FDirectionMask = 0;
    std::uint8_t FLatencyMs = 16;
};

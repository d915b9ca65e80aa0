// The fast path of the replay: a write line exactly as the recorder writes it, read in its
// fixed field order, its hex checked eight digits at a time and decoded through a table
// straight into the record's bytes. A replay of a long capture spends its time on these lines;
// anything else goes to the JSON parser.
#include "device/capture_keys.h"
#include "device/capture_record.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

namespace {

using namespace capture_keys;

constexpr std::uint8_t NotADigit = 0xFF;

// Lower-case hexadecimal only: the recorder writes no other.
constexpr std::array<std::uint8_t, 256> HexDigitValues = [] {
    std::array<std::uint8_t, 256> values{};
    values.fill(NotADigit);
    for (int digit = 0; digit < 10; ++digit) values['0' + digit] = static_cast<std::uint8_t>(digit);
    for (int digit = 0; digit < 6; ++digit)
        values['a' + digit] = static_cast<std::uint8_t>(10 + digit);
    return values;
}();

// Eight characters at a time (the replay's time goes on these lines), the rest one by one.
bool lowerHexOnly(QByteArrayView digits) {
    constexpr std::uint64_t Ones = 0x0101010101010101;
    constexpr std::uint64_t HighBits = Ones * 0x80;
    // A byte below 0x80 plus (0x80 - low) reaches its high bit when it is at least low; plus
    // (0x7F - high) stays below it when it is at most high. No byte carries into the next.
    auto inRange = [](std::uint64_t low7, unsigned low, unsigned high) {
        return (low7 + Ones * (0x80 - low)) & ~(low7 + Ones * (0x7F - high));
    };
    const char* at = digits.data();
    const char* const end = at + digits.size();
    std::uint64_t valid = HighBits;
    for (; end - at >= 8; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, sizeof word);
        const std::uint64_t low7 = word & ~HighBits;
        const std::uint64_t hex = inRange(low7, '0', '9') | inRange(low7, 'a', 'f');
        valid &= hex & ~word;
    }
    unsigned bad = 0;
    for (; at < end; ++at) bad |= HexDigitValues[static_cast<unsigned char>(*at)];
    return valid == HighBits && (bad & ~0x0Fu) == 0;
}

class TRecorderLine {
  public:
    explicit TRecorderLine(QByteArrayView line)
        : FAt(line.data()), FEnd(line.data() + line.size()) {}

    bool literal(std::string_view text) {
        if (static_cast<std::size_t>(FEnd - FAt) < text.size() ||
            std::memcmp(FAt, text.data(), text.size()) != 0) {
            return false;
        }
        FAt += text.size();
        return true;
    }
    // "key": after the object's { or a field's ,
    bool key(const char* name, char before) {
        return literal(std::string_view(&before, 1)) && literal("\"") && literal(name) &&
               literal("\":");
    }
    // Only as the recorder writes numbers: no sign, no leading zero, at most high.
    bool number(unsigned long long high, unsigned long long& value) {
        constexpr int MaxDigits = std::numeric_limits<unsigned long long>::digits10;
        const char* const first = FAt;
        value = 0;
        while (FAt < FEnd && *FAt >= '0' && *FAt <= '9' && FAt - first < MaxDigits) {
            value = value * 10 + static_cast<unsigned long long>(*FAt - '0');
            ++FAt;
        }
        if (FAt == first || (*first == '0' && FAt - first > 1)) return false;
        return (FAt == FEnd || *FAt < '0' || *FAt > '9') && value <= high;
    }
    bool boolean(bool& value) {
        value = literal(True);
        return value || literal(False);
    }
    // The hex digits up to the closing quote, which is passed.
    bool hexDigits(QByteArrayView& digits) {
        const void* const quote = std::memchr(FAt, '"', static_cast<std::size_t>(FEnd - FAt));
        if (quote == nullptr) return false;
        const auto* const last = static_cast<const char*>(quote);
        digits = QByteArrayView(FAt, last - FAt);
        FAt = last + 1;
        return digits.size() % 2 == 0 && lowerHexOnly(digits);
    }
    bool atEnd() const { return FAt == FEnd; }

  private:
    const char* FAt;
    const char* FEnd;
};

void decodeHex(QByteArrayView digits, QByteArray& bytes) {
    bytes.resize(digits.size() / 2);
    char* out = bytes.data();
    const char* in = digits.data();
    for (qsizetype i = 0; i < bytes.size(); ++i, in += 2) {
        out[i] = static_cast<char>(HexDigitValues[static_cast<unsigned char>(in[0])] << 4 |
                                   HexDigitValues[static_cast<unsigned char>(in[1])]);
    }
}

}  // namespace

bool ParseRecorderWriteLine(QByteArrayView line, TCaptureRecord& record) {
    TRecorderLine read(line);
    unsigned long long time = 0;
    unsigned long long handle = 0;
    QByteArrayView digits;
    bool failed = false;
    const bool recorders =
        read.key(TimeKey, '{') && read.number(MaxCaptureTimeNs, time) && read.key(OpKey, ',') &&
        read.literal("\"") && read.literal(OpName(TCaptureRecord::TOp::Write)) &&
        read.literal("\"") && read.key(HandleKey, ',') &&
        read.number(std::numeric_limits<TFtHandle>::max(), handle) && read.key(DataKey, ',') &&
        read.literal("\"") && read.hexDigits(digits) && read.key(FailedKey, ',') &&
        read.boolean(failed) && read.literal("}") && read.atEnd();
    if (!recorders) return false;
    // The record's byte buffer is kept for the stream: a replay reads one line after another
    // into the same record.
    QByteArray bytes = std::move(record.data);
    record = {.t = static_cast<long long>(time),
              .op = TCaptureRecord::TOp::Write,
              .handle = static_cast<TFtHandle>(handle),
              .ok = !failed};
    record.data = std::move(bytes);
    decodeHex(digits, record.data);
    return true;
}

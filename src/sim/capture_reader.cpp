#include "sim/capture_reader.h"

#include <algorithm>
#include <cstring>

namespace {

// Large enough that a read's own cost is lost in the lines it brings, small enough to stay
// in the cache while they are parsed.
constexpr qsizetype BlockBytes = qsizetype{256} * 1024;

}  // namespace

// Splits input into lines, reading it in blocks (QIODevice::readLine reads a pipe or device
// byte by byte), and gives up on a line once it is longer than a capture line may be, so
// endless input without newlines (/dev/zero) ends there instead of filling the memory.
TCaptureReader::TLine TCaptureReader::nextLine(QByteArrayView& line) {
    for (;;) {
        const auto* const from = FBuffer.constData() + FScanned;
        const auto* const newline =
            static_cast<const char*>(std::memchr(from, '\n', FBuffer.size() - FScanned));
        if (newline != nullptr) {
            const qsizetype end = newline - FBuffer.constData();
            if (end - FStart > MaxCaptureLineBytes) return TLine::TooLong;
            line = QByteArrayView(FBuffer).sliced(FStart, end - FStart);
            FStart = FScanned = end + 1;
            return TLine::Line;
        }
        if (FBuffer.size() - FStart > MaxCaptureLineBytes) return TLine::TooLong;
        if (FInputEnded) {
            if (FStart == FBuffer.size()) return TLine::End;
            // The last line, without a newline.
            line = QByteArrayView(FBuffer).sliced(FStart);
            FStart = FScanned = FBuffer.size();
            return TLine::Line;
        }
        // The unfinished line moves once, when the block that started it is used up.
        FBuffer.remove(0, FStart);
        FScanned = FBuffer.size();
        FStart = 0;
        FBuffer.resize(FScanned + BlockBytes);
        const qint64 read = FInput.read(FBuffer.data() + FScanned, BlockBytes);
        FBuffer.resize(FScanned + std::max<qint64>(read, 0));
        if (read < 0) return TLine::Unreadable;
        FInputEnded = read == 0;
    }
}

TCaptureReader::TResult TCaptureReader::next(QString& error) {
    for (;;) {
        ++FLineNumber;
        QByteArrayView line;
        const TLine read = nextLine(line);
        if (read == TLine::End) return TResult::End;
        if (read == TLine::Unreadable) {
            error = FInput.errorString();
            return TResult::Unreadable;
        }
        const long long previousTime = FRecord.t;
        QString problem;
        bool ok = read == TLine::Line;
        if (!ok) {
            problem = QStringLiteral("longer than %1 bytes").arg(MaxCaptureLineBytes);
        } else if (!ParseRecorderWriteLine(line, FRecord)) {
            if (line.trimmed().isEmpty()) continue;
            ok = ParseCaptureRecord(line.toByteArray(), FRecord, problem);
        }
        if (ok && FHasRecord && FRecord.t < previousTime) {
            problem = "\"t\" goes back in time";
            ok = false;
        }
        if (!ok) {
            error = QStringLiteral("line %1: %2").arg(FLineNumber).arg(problem);
            return TResult::Malformed;
        }
        FHasRecord = true;
        return TResult::Record;
    }
}

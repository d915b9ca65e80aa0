#include "sim/capture_replay.h"

#include <QFile>
#include <utility>

namespace {

using TOp = TCaptureRecord::TOp;

// Splits input into lines, reading it in blocks (QIODevice::readLine reads a pipe or device
// byte by byte), and gives up on a line once it is longer than a capture line may be, so
// endless input without newlines (/dev/zero) ends there instead of filling the memory.
class TCaptureLines {
  public:
    enum class TResult { Line, End, TooLong };

    explicit TCaptureLines(QIODevice& input) : FInput(input) {}

    // The next line, without its newline.
    TResult next(QByteArray& line) {
        for (;;) {
            const qsizetype newline = FBuffer.indexOf('\n', FScanned);
            if (newline >= 0) {
                if (newline - FStart > MaxCaptureLineBytes) return TResult::TooLong;
                line = FBuffer.mid(FStart, newline - FStart);
                FStart = FScanned = newline + 1;
                return TResult::Line;
            }
            if (FBuffer.size() - FStart > MaxCaptureLineBytes) return TResult::TooLong;
            // Only the unfinished line is kept; it moves once, when the block that started it
            // is used up.
            FBuffer.remove(0, FStart);
            FScanned = FBuffer.size();
            FStart = 0;
            const QByteArray block = FInput.read(BlockBytes);
            if (block.isEmpty()) {
                if (FBuffer.isEmpty()) return TResult::End;
                line = std::exchange(FBuffer, QByteArray());
                FScanned = 0;
                return TResult::Line;
            }
            FBuffer += block;
        }
    }

  private:
    static constexpr qint64 BlockBytes = qint64{64} * 1024;

    QIODevice& FInput;
    QByteArray FBuffer;
    qsizetype FStart = 0;    // where the next line begins
    qsizetype FScanned = 0;  // searched for a newline up to here
};

}  // namespace

bool ReadCapture(QIODevice& input, std::vector<TCaptureRecord>& records, QString& error) {
    records.clear();
    TCaptureLines lines(input);
    for (long long number = 1;; ++number) {
        QByteArray line;
        const TCaptureLines::TResult read = lines.next(line);
        if (read == TCaptureLines::TResult::End) return true;
        QString problem;
        TCaptureRecord record;
        bool ok = read == TCaptureLines::TResult::Line;
        if (!ok) problem = QStringLiteral("longer than %1 bytes").arg(MaxCaptureLineBytes);
        if (ok && line.trimmed().isEmpty()) continue;
        ok = ok && ParseCaptureRecord(line, record, problem);
        if (ok && !records.empty() && record.t < records.back().t) {
            problem = "\"t\" goes back in time";
            ok = false;
        }
        if (!ok) {
            error = QStringLiteral("line %1: %2").arg(number).arg(problem);
            records.clear();
            return false;
        }
        records.push_back(std::move(record));
    }
}

void FeedCapture(const std::vector<TCaptureRecord>& records, TLcdModule& module) {
    for (const TCaptureRecord& record : records) {
        if (!record.ok) continue;
        switch (record.op) {
            case TOp::Open:
            case TOp::Close:
                break;
            case TOp::Write:
                module.write(reinterpret_cast<const std::uint8_t*>(record.data.constData()),
                             static_cast<std::size_t>(record.data.size()), record.t);
                break;
            case TOp::Baud:
                module.setBaudRate(record.baud, record.t);
                break;
            case TOp::BitMode:
                module.setBitMode(TFt232Port::AsyncBitBangMode, record.mask, record.t);
                break;
        }
    }
}

std::unique_ptr<TLcdModule> ReplayCapture(const QString& path, const QString& moduleName,
                                          int clockFactor, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot read the capture file " + path + ": " + file.errorString();
        return nullptr;
    }
    std::vector<TCaptureRecord> records;
    QString problem;
    if (!ReadCapture(file, records, problem)) {
        error = path + " " + problem;
        return nullptr;
    }
    const long long powerOn = records.empty() ? 0 : records.front().t;
    auto module = TLcdModule::create(moduleName, clockFactor, powerOn, error);
    if (module) FeedCapture(records, *module);
    return module;
}

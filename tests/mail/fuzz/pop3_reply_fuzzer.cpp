// libFuzzer target for the reply reader: whatever bytes a server sends, reading them gives a
// result within the line, never a crash, a hang or a read past the end.
#include "mail/pop3_reply.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void ReadLine(QByteArrayView line) {
    const TPop3Reply reply = ReadReplyLine(line);
    if (reply.kind != TReplyKind::Positive && reply.kind != TReplyKind::Negative) return;
    Check(line.size() <= MaxReplyLineLength);
    Check(reply.text.empty() ||
          (reply.text.data() >= line.data() &&
           reply.text.data() + reply.text.size() <= line.data() + line.size()));
    if (const std::optional<qint32> count = ReadStatCount(reply.text)) Check(*count >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView received(data, qsizetype(size));
    ReadLine(received);
    const TReplyLineScan scan = ScanReplyLine(received);
    if (scan.state == TReplyLineScan::Complete) {
        Check(scan.length >= 1 && scan.length <= MaxReplyLineLength &&
              scan.length <= received.size());
        Check(received[scan.length - 1] == '\n');
        ReadLine(received.first(scan.length));
    }
    if (const std::optional<qint32> count = ReadStatCount(received)) Check(*count >= 0);
    return 0;
}

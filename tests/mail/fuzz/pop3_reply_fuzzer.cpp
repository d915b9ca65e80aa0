// libFuzzer target for the reply reader: whatever bytes a server sends, reading them gives a
// result within the line or body and its limits, never a crash, a hang or a read past the end.
#include "mail/message_header.h"
#include "mail/pop3_reply.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Unlike assert, this stays in a build with NDEBUG; libFuzzer reports the abort as a crash and
// keeps the input.
void Check(bool condition) {
    if (!condition) std::abort();
}

// Compares addresses, not contents. An empty part passes wherever it points, since a default view
// points at nothing.
bool Within(QByteArrayView part, QByteArrayView whole) {
    return part.empty() || (part.data() >= whole.data() &&
                            part.data() + part.size() <= whole.data() + whole.size());
}

void ReadLine(QByteArrayView line) {
    const TPop3Reply reply = ReadReplyLine(line);
    if (reply.kind != TReplyKind::Positive && reply.kind != TReplyKind::Negative &&
        reply.kind != TReplyKind::Continuation) {
        return;
    }
    Check(line.size() <= MaxReplyLineLength);
    Check(Within(reply.text, line));
    if (const std::optional<qint32> count = ReadStatCount(reply.text)) Check(*count >= 0);
    const QByteArrayView code = ResponseCode(reply.text);
    Check(Within(code, reply.text) && !code.contains(']'));
}

void ReadBody(QByteArrayView received) {
    const TMultiLineBody body = ReadMultiLineBody(received);
    if (body.state != TMultiLineBody::Complete) {
        // A body that is not complete must give out no lines and no length, so no caller can use
        // half of one.
        Check(body.lines.isEmpty() && body.length == 0);
        return;
    }
    // The shortest body is the closing dot line alone, ".\r\n", 3 octets.
    Check(body.length >= 3 && body.length <= received.size() &&
          body.length <= MaxMultiLineBodyLength);
    Check(received.first(body.length).endsWith("\n"));
    Check(body.lines.size() <= MaxMultiLineBodyLines);
    for (const QByteArrayView line : body.lines) {
        // Strictly less: the limit counts the line's end, which has been taken off here.
        Check(Within(line, received.first(body.length)) && line.size() < MaxReplyLineLength);
        Check(!line.contains('\r') && !line.contains('\n'));
    }
    // The lines are taken as a capability list whatever they hold; a mechanism is one word.
    for (const QString& mechanism : SaslMechanisms(body.lines)) {
        Check(!mechanism.isEmpty() && !mechanism.contains(' '));
    }
}

// The header of a TOP reply, the octets arriving in two reads: never more than its bound, and
// whatever the reader took is gone from what it was handed.
void ReadHeaderBlock(QByteArrayView received, qsizetype split) {
    THeaderBlockReader reader;
    QByteArray pending = received.first(split).toByteArray();
    THeaderBlockReader::TState state = reader.Take(pending);
    if (state == THeaderBlockReader::Incomplete) {
        pending += received.sliced(split);
        state = reader.Take(pending);
    }
    Check(reader.header().size() <= MaxHeaderBlockLength);
    Check(pending.size() <= received.size());
    if (state == THeaderBlockReader::Incomplete) Check(!pending.contains('\n'));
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
    ReadBody(received);
    if (const std::optional<QByteArray> id = ReadUniqueId(received, 1)) {
        Check(!id->isEmpty() && id->size() < received.size() && !id->contains(' '));
    }
    ReadHeaderBlock(received, received.isEmpty() ? 0 : data[0] % (received.size() + 1));
    return 0;
}

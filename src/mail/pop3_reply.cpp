/*
 * Turns octets from the server into values, without I/O. Single replies go through ScanReplyLine,
 * which finds where a line ends, and ReadReplyLine, which splits it into kind and text;
 * ResponseCode, ReadStatCount and ReadUniqueId then read that text. ReadMultiLineBody starts over
 * from the first octet on each call, while THeaderBlockReader keeps its state between calls and
 * consumes what it has read. Results that are views last only as long as the caller's buffer.
 */
#include "mail/pop3_reply.h"

#include "mail/message_header.h"

#include <algorithm>
#include <limits>

namespace {

constexpr QByteArrayView LineEnd = "\r\n";

// The status indicator followed by a space and text, or by the end of the line.
bool HasStatus(QByteArrayView body, QByteArrayView status) {
    // Once the prefix matches and the sizes differ, body is longer than status, so the index is in
    // range. "+OKAY" is refused.
    return body.startsWith(status) && (body.size() == status.size() || body[status.size()] == ' ');
}

QByteArrayView TextAfter(QByteArrayView body, QByteArrayView status) {
    // Needs HasStatus to have held: the octet skipped is then the space.
    return body.size() == status.size() ? QByteArrayView() : body.sliced(status.size() + 1);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// RFC 1939 section 7.
constexpr qsizetype MaxUniqueIdLength = 70;

bool IsUniqueIdOctet(char c) {
    return c >= 0x21 && c <= 0x7e;
}

// The field a header line starts, e.g. "Subject" of "Subject: hi", in any case.
bool IsFieldRead(QByteArrayView line) {
    const qsizetype colon = line.indexOf(':');
    // Without a colon, or with nothing before it, the line names no field.
    if (colon <= 0) return false;
    const QByteArrayView name = line.first(colon).trimmed();
    return std::any_of(
        std::begin(HeaderFieldsRead), std::end(HeaderFieldsRead),
        [name](const char* field) { return name.compare(field, Qt::CaseInsensitive) == 0; });
}

}  // namespace

TReplyLineScan ScanReplyLine(QByteArrayView received) {
    // A line feed at index 511 is the last that counts; 512 octets without one are TooLong.
    const qsizetype lineFeed =
        received.first(qMin(received.size(), MaxReplyLineLength)).indexOf('\n');
    if (lineFeed >= 0) return {TReplyLineScan::Complete, lineFeed + 1};
    return {received.size() < MaxReplyLineLength ? TReplyLineScan::Incomplete
                                                 : TReplyLineScan::TooLong};
}

TPop3Reply ReadReplyLine(QByteArrayView line) {
    if (line.size() > MaxReplyLineLength) return {TReplyKind::TooLong, {}};
    if (!line.endsWith(LineEnd)) return {TReplyKind::BadLineEnd, {}};
    const QByteArrayView body = line.chopped(LineEnd.size());
    if (body.contains('\r') || body.contains('\n')) return {TReplyKind::BadLineEnd, {}};
    if (HasStatus(body, "+OK")) return {TReplyKind::Positive, TextAfter(body, "+OK")};
    if (HasStatus(body, "-ERR")) return {TReplyKind::Negative, TextAfter(body, "-ERR")};
    if (HasStatus(body, "+")) return {TReplyKind::Continuation, TextAfter(body, "+")};
    return {TReplyKind::BadStatus, {}};
}

QByteArrayView ResponseCode(QByteArrayView text) {
    if (!text.startsWith('[')) return {};
    const qsizetype end = text.indexOf(']');
    // "[IN-USE] busy" has its bracket at 7, so 6 octets from index 1 are taken. An unclosed
    // bracket gives no code.
    return end < 0 ? QByteArrayView() : text.sliced(1, end - 1);
}

TMultiLineBody ReadMultiLineBody(QByteArrayView received) {
    QList<QByteArrayView> lines;
    for (qsizetype start = 0;;) {
        const QByteArrayView rest = received.sliced(start);
        const TReplyLineScan scan = ScanReplyLine(rest);
        if (scan.state == TReplyLineScan::TooLong) return {TMultiLineBody::LineTooLong};
        // An unfinished line counts with all that has come of it, so the length limit is tested
        // before more input is asked for.
        const qsizetype end =
            start + (scan.state == TReplyLineScan::Complete ? scan.length : rest.size());
        if (end > MaxMultiLineBodyLength) return {TMultiLineBody::TooLong};
        if (scan.state == TReplyLineScan::Incomplete) return {TMultiLineBody::Incomplete};
        const QByteArrayView line = rest.first(scan.length);
        if (!line.endsWith(LineEnd)) return {TMultiLineBody::BadLineEnd};
        QByteArrayView body = line.chopped(LineEnd.size());
        if (body.contains('\r')) return {TMultiLineBody::BadLineEnd};
        // Tested before the stuffed dot is taken off: ".." is a content line that holds ".". It
        // also precedes the line count, so exactly MaxMultiLineBodyLines lines and the end line
        // still pass.
        if (body == ".") return {TMultiLineBody::Complete, lines, end};
        if (lines.size() == MaxMultiLineBodyLines) return {TMultiLineBody::TooManyLines};
        if (body.startsWith('.')) body = body.sliced(1);
        lines << body;
        start = end;
    }
}

QStringList SaslMechanisms(const QList<QByteArrayView>& capabilities) {
    for (const QByteArrayView line : capabilities) {
        QStringList words = QString::fromLatin1(line).split(' ', Qt::SkipEmptyParts);
        if (!words.isEmpty() && words.front().compare("SASL", Qt::CaseInsensitive) == 0) {
            words.removeFirst();
            return words;
        }
    }
    return {};
}

std::optional<qint32> ReadStatCount(QByteArrayView text) {
    qint64 count = 0;
    qsizetype digits = 0;
    for (; digits < text.size() && IsDigit(text[digits]); ++digits) {
        count = count * 10 + (text[digits] - '0');
        // Tested at each digit, so count stays far below the range of qint64 however many digits
        // come: 2147483647 passes, 2147483648 does not.
        if (count > std::numeric_limits<qint32>::max()) return std::nullopt;
    }
    if (digits == 0 || (digits < text.size() && text[digits] != ' ')) return std::nullopt;
    return static_cast<qint32>(count);
}

std::optional<QByteArray> ReadUniqueId(QByteArrayView text, qint32 number) {
    const qsizetype space = text.indexOf(' ');
    // The part before the space holds no other space, so it must be digits throughout. An empty
    // optional never equals number, so an unreadable number fails here too.
    if (space < 0 || ReadStatCount(text.first(space)) != number) return std::nullopt;
    const QByteArrayView id = text.sliced(space + 1);
    if (id.isEmpty() || id.size() > MaxUniqueIdLength ||
        !std::all_of(id.begin(), id.end(), IsUniqueIdOctet)) {
        return std::nullopt;
    }
    return id.toByteArray();
}

THeaderBlockReader::TState THeaderBlockReader::Take(QByteArray& received) {
    qsizetype start = 0;
    while (FState == Incomplete) {
        const qsizetype lineFeed = received.indexOf('\n', start);
        const qsizetype end = lineFeed < 0 ? received.size() : lineFeed + 1;
        // The unfinished line is measured but not added to FOctets, because it stays in received
        // and is measured again on the next call. An endless line thus still meets the limit.
        if (FOctets + end - start > MaxHeaderReplyLength) {
            FState = TooLong;
        } else if (lineFeed >= 0) {
            FOctets += end - start;
            Line(QByteArrayView(received).sliced(start, end - start));
            start = end;
        } else {
            break;
        }
    }
    // Removed only after the loop, since Line is given views into received. Once the state has
    // left Incomplete, further calls take nothing.
    received.remove(0, start);
    return FState;
}

void THeaderBlockReader::Line(QByteArrayView line) {
    if (!line.endsWith(LineEnd) || line.chopped(LineEnd.size()).contains('\r')) {
        FState = BadLineEnd;
        return;
    }
    QByteArrayView body = line.chopped(LineEnd.size());
    if (body == ".") {
        FState = Complete;
        return;
    }
    if (body.startsWith('.')) body = body.sliced(1);
    // Lines after the header's blank line are dropped, but only after the checks above, so the end
    // line and bad line ends are still noticed.
    if (FHeaderEnded) return;
    if (body.isEmpty()) {
        FHeaderEnded = true;
        return;
    }
    const bool folded = body.startsWith(' ') || body.startsWith('\t');
    // A folded line keeps the decision made for the field it continues; one that comes before any
    // field is dropped, as FKeeping starts false.
    if (!folded) FKeeping = IsFieldRead(body);
    if (!FKeeping) return;
    // Never more than room is appended, so a field may be cut midway, and with no room left
    // nothing is added while reading goes on to the end line.
    const qsizetype room = MaxHeaderBlockLength - FHeader.size();
    const QByteArray kept = body.toByteArray() + LineEnd.toByteArray();
    FHeader += kept.first(qMin(room, kept.size()));
}

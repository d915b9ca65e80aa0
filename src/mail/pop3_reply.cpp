#include "mail/pop3_reply.h"

#include <limits>

namespace {

constexpr QByteArrayView LineEnd = "\r\n";

// The status indicator followed by a space and text, or by the end of the line.
bool HasStatus(QByteArrayView body, QByteArrayView status) {
    return body.startsWith(status) && (body.size() == status.size() || body[status.size()] == ' ');
}

QByteArrayView TextAfter(QByteArrayView body, QByteArrayView status) {
    return body.size() == status.size() ? QByteArrayView() : body.sliced(status.size() + 1);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

TReplyLineScan ScanReplyLine(QByteArrayView received) {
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
    return end < 0 ? QByteArrayView() : text.sliced(1, end - 1);
}

TMultiLineBody ReadMultiLineBody(QByteArrayView received) {
    QList<QByteArrayView> lines;
    for (qsizetype start = 0;;) {
        const QByteArrayView rest = received.sliced(start);
        const TReplyLineScan scan = ScanReplyLine(rest);
        if (scan.state == TReplyLineScan::TooLong) return {TMultiLineBody::LineTooLong};
        const qsizetype end =
            start + (scan.state == TReplyLineScan::Complete ? scan.length : rest.size());
        if (end > MaxMultiLineBodyLength) return {TMultiLineBody::TooLong};
        if (scan.state == TReplyLineScan::Incomplete) return {TMultiLineBody::Incomplete};
        const QByteArrayView line = rest.first(scan.length);
        if (!line.endsWith(LineEnd)) return {TMultiLineBody::BadLineEnd};
        QByteArrayView body = line.chopped(LineEnd.size());
        if (body.contains('\r')) return {TMultiLineBody::BadLineEnd};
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
        if (count > std::numeric_limits<qint32>::max()) return std::nullopt;
    }
    if (digits == 0 || (digits < text.size() && text[digits] != ' ')) return std::nullopt;
    return static_cast<qint32>(count);
}

// The first line of a stream that may never end, kept up to a limit: the rest of the stream,
// however long, is dropped as it arrives.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

class TFirstLine {
  public:
    // limit: the longest line, in octets, without its line end.
    explicit TFirstLine(qsizetype limit) : FLimit(limit) {}

    void Append(QByteArrayView bytes);
    // Without its line end (LF or CRLF). A line too long is cut after limit + 1 octets.
    QByteArray Line() const;
    // Known as soon as more came than the limit and a CR.
    bool TooLong() const { return Line().size() > FLimit; }
    qsizetype limit() const { return FLimit; }

  private:
    const qsizetype FLimit;
    QByteArray FKept;
    bool FEnded = false;
};

// Reads a capture (capture_record.h: the lines the capture recorder writes, one chip call a
// line) one record at a time, so a replay holds the line at hand and not the whole file. The
// recorder's own write lines take the fast path; any other line the JSON parser, with its
// messages. Blank lines are skipped.
#pragma once

#include "device/capture_record.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

class TCaptureReader {
  public:
    enum class TResult { Record, End, Malformed, Unreadable };

    explicit TCaptureReader(QIODevice& input) : FInput(input) {}

    // The next record, in record() until the following call; Malformed with error
    // "line N: ..." on a line longer than MaxCaptureLineBytes, one that is not a record, or
    // one whose time goes back; Unreadable with the input's reason as error when a read of it
    // fails (a directory, an I/O error), which is no end of the capture.
    TResult next(QString& error);
    const TCaptureRecord& record() const { return FRecord; }

  private:
    enum class TLine { Line, End, TooLong, Unreadable };
    // The next line without its newline, valid until the following call.
    TLine nextLine(QByteArrayView& line);

    QIODevice& FInput;
    // Only the unfinished line is kept between blocks.
    QByteArray FBuffer;
    qsizetype FStart = 0;    // where the next line begins
    qsizetype FScanned = 0;  // searched for a newline up to here
    bool FInputEnded = false;
    long long FLineNumber = 0;
    bool FHasRecord = false;
    TCaptureRecord FRecord;
};

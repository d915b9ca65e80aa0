// Reading a file that names a file: a FIFO would block open(2) for ever and a device such as
// /dev/zero never ends, so only a regular file of bounded size is read.
#pragma once

#include <QByteArray>
#include <QString>

enum class TFileError {
    NoError,
    Missing,           // the file, or a folder on its way, does not exist
    OpenFailed,        // it exists but cannot be opened (no permission, say)
    NotRegularFile,    // a folder, a FIFO, a device
    TooLarge,          // over the size limit
    ReadFailed,        // the read itself failed (an I/O error)
    WritableByOthers,  // others could have put into it what it says (settings_file.h)
};

struct TFileRead {
    TFileError error = TFileError::NoError;
    // Why not, to follow "cannot be read: ": "it is a FIFO, not a regular file".
    QString errorString;
    QByteArray bytes;
    // The opened file's owner and mode (st_uid, st_mode), for a reader that trusts only some.
    uint ownerId = 0;
    uint mode = 0;

    bool ok() const { return error == TFileError::NoError; }
    static TFileRead Failed(TFileError error, const QString& why) { return {error, why, {}, 0, 0}; }
};

// "64 KiB", "1 MiB": a size limit as the user reads it.
QString SizeText(qint64 bytes);

// Opens name in folder (a descriptor of an open folder, so that the folder a caller has checked
// is the one the file is read from; or AT_FDCWD) without waiting (for a FIFO's writer, say),
// and reads it if it is a regular file of at most sizeLimit bytes.
TFileRead ReadRegularFileIn(int folder, const QString& name, qint64 sizeLimit);

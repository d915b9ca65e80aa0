#include "settings_file/regular_file.h"

#include "settings_file/descriptor.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;

TFileRead TooLarge(qint64 sizeLimit) {
    return TFileRead::Failed(
        TFileError::TooLarge,
        QCoreApplication::translate("RegularFile", "it is over %1").arg(SizeText(sizeLimit)));
}

QString KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return QCoreApplication::translate("RegularFile", "a folder");
    if (S_ISFIFO(mode)) return QCoreApplication::translate("RegularFile", "a FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("RegularFile", "a device");
    return QCoreApplication::translate("RegularFile", "a special file");
}

// One byte past the limit is asked for, so that a file that grew since fstat is caught too.
TFileRead ReadBounded(int fd, qint64 sizeLimit, TFileRead read) {
    read.bytes.resize(sizeLimit + 1);
    qint64 got = 0;
    while (got < read.bytes.size()) {
        const ssize_t n = ::read(fd, read.bytes.data() + got, size_t(read.bytes.size() - got));
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return TFileRead::Failed(TFileError::ReadFailed, qt_error_string(errno));
        }
        got += n;
    }
    if (got > sizeLimit) return TooLarge(sizeLimit);
    read.bytes.truncate(got);
    return read;
}

}  // namespace

QString SizeText(qint64 bytes) {
    if (bytes % MiB == 0) return QString::number(bytes / MiB) + " MiB";
    if (bytes % KiB == 0) return QString::number(bytes / KiB) + " KiB";
    return QString::number(bytes) + " bytes";
}

TFileRead ReadRegularFileIn(int folder, const QString& name, qint64 sizeLimit) {
    // O_NONBLOCK keeps open(2) of a FIFO from waiting for a writer; it means nothing for the
    // regular file that is then read. The checks below are made on the descriptor, so the
    // file checked is the file read.
    const TDescriptor file(::openat(folder, QFile::encodeName(name).constData(),
                                    O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.isOpen()) {
        const int error = errno;
        return TFileRead::Failed(error == ENOENT ? TFileError::Missing : TFileError::OpenFailed,
                                 qt_error_string(error));
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return TFileRead::Failed(TFileError::ReadFailed, qt_error_string(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return TFileRead::Failed(
            TFileError::NotRegularFile,
            QCoreApplication::translate("RegularFile", "it is %1, not a regular file")
                .arg(KindOf(status.st_mode)));
    }
    if (status.st_size > sizeLimit) {
        return TooLarge(sizeLimit);
    }
    TFileRead read;
    read.ownerId = status.st_uid;
    read.mode = status.st_mode;
    return ReadBounded(file.get(), sizeLimit, read);
}

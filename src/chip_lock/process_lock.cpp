/*
 * Takes and holds an exclusive record lock through an open file descriptor. Take() opens the file,
 * creating it when missing, tries the lock without blocking, and when refused asks the system for
 * the holder's PID. The object owns the descriptor, and closing it is what frees the lock. The
 * file's content plays no part in the locking: it only carries the optional note.
 */
#include "chip_lock/process_lock.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

constexpr mode_t OwnerReadWrite = 0600;

// The whole file, for writing.
struct flock WholeFile() {
    struct flock region {};
    region.l_type = F_WRLCK;
    // l_start and l_len stay 0 from the braces; a length of 0 reaches to the end of the file
    // however it grows, so writing a note does not change what is locked.
    region.l_whence = SEEK_SET;
    return region;
}

}  // namespace

TProcessLock::TOutcome TProcessLock::Take(const QString& path, std::optional<TProcessLock>& lock,
                                          pid_t& holder, QString& error) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, OwnerReadWrite);
    if (fd < 0) {
        error = QCoreApplication::translate("TProcessLock", "the lock file %1 cannot be opened: %2")
                    .arg(path, qt_error_string(errno));
        return TOutcome::Failed;
    }
    // Owns the descriptor from here on, so the returns without the lock close it.
    TProcessLock opened(fd);
    // The holder may let go between the refusal and the question who holds it: then the lock
    // is tried again.
    for (;;) {
        struct flock region = WholeFile();
        if (::fcntl(fd, F_SETLK, &region) == 0) {
            lock = std::move(opened);
            return TOutcome::Taken;
        }
        // POSIX allows either code for a lock held by another process; any other one is a real
        // failure.
        if (errno != EAGAIN && errno != EACCES) break;
        // Filled in anew because F_GETLK describes the lock it is asked about, then overwrites it
        // with the one in the way, or sets only l_type to F_UNLCK when there is none.
        region = WholeFile();
        if (::fcntl(fd, F_GETLK, &region) != 0) break;
        if (region.l_type != F_UNLCK) {
            holder = region.l_pid;
            return TOutcome::Held;
        }
    }
    error = QCoreApplication::translate("TProcessLock", "the lock file %1 cannot be locked: %2")
                .arg(path, qt_error_string(errno));
    return TOutcome::Failed;
}

bool TProcessLock::WriteNote(const QByteArray& note) const {
    const QByteArray kept = note.left(MaxNoteLength);
    // Emptied first, so that a shorter note leaves no tail of a longer one; a partial write counts
    // as a failure.
    return ::ftruncate(FFd, 0) == 0 &&
           ::pwrite(FFd, kept.constData(), std::size_t(kept.size()), 0) == kept.size();
}

QByteArray TProcessLock::NoteOf(const QString& path) {
    // For a process that does not hold this lock: closing any descriptor of a file drops all the
    // record locks the process has on it, so a holder reading its own note would lose the lock.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(MaxNoteLength);
}

TProcessLock::TProcessLock(TProcessLock&& other) noexcept : FFd(std::exchange(other.FFd, -1)) {}

TProcessLock& TProcessLock::operator=(TProcessLock&& other) noexcept {
    if (this != &other) {
        if (FFd >= 0) ::close(FFd);
        // -1 marks an object that owns nothing, so the moved-from one does not close the
        // descriptor a second time and free the lock.
        FFd = std::exchange(other.FFd, -1);
    }
    return *this;
}

TProcessLock::~TProcessLock() {
    if (FFd >= 0) ::close(FFd);
}

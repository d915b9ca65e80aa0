// A lock on a file, held while the object lives and let go of by the system when the process
// ends however it ends, so a crashed holder leaves no lock behind. It is a POSIX record lock,
// which tells the one refused the holder's PID; such locks are the process's, so one process
// never keeps itself out, and each lock file is opened once per process.
#pragma once

#include <sys/types.h>
#include <QByteArray>
#include <QString>
#include <optional>

class TProcessLock {
  public:
    enum class TOutcome { Taken, Held, Failed };

    // Tries once, without waiting. Taken: lock holds it. Held: another process has it, whose
    // PID is in holder. Failed: error says why the file cannot be locked.
    static TOutcome Take(const QString& path, std::optional<TProcessLock>& lock, pid_t& holder,
                         QString& error);

    // Writes what holds the lock into its file, for the one refused to read (NoteOf): a few
    // words, at most MaxNoteLength bytes. False when it cannot be written.
    bool WriteNote(const QByteArray& note) const;
    // The note in the lock file at path, empty when there is none or it cannot be read.
    static QByteArray NoteOf(const QString& path);
    static constexpr qsizetype MaxNoteLength = 64;

    TProcessLock(TProcessLock&& other) noexcept;
    TProcessLock& operator=(TProcessLock&& other) noexcept;
    TProcessLock(const TProcessLock&) = delete;
    TProcessLock& operator=(const TProcessLock&) = delete;
    ~TProcessLock();

  private:
    explicit TProcessLock(int fd) : FFd(fd) {}

    int FFd;
};

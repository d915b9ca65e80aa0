// For tests of the modes a program gives its files and folders: the umask set for a while,
// and a file's mode as ls shows it.
#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace support {

// The process's umask, set for as long as the guard lives.
class TUmask {
  public:
    explicit TUmask(mode_t mask) : FSaved(::umask(mask)) {}
    ~TUmask() { ::umask(FSaved); }
    TUmask(const TUmask&) = delete;
    TUmask& operator=(const TUmask&) = delete;

  private:
    mode_t FSaved;
};

// The permission bits of path (not following a symbolic link), e.g. 0700; -1 when it is not there.
inline int ModeOf(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return -1;
    return int(status.st_mode & 07777);
}

}  // namespace support

/*
 * Reads and replaces files that must be under the user's sole control. Both directions first
 * resolve a symbolic link, then open and check the folder that holds the file, and from there on
 * work through that folder's descriptor, so swapping the folder's path afterwards changes nothing.
 * Reading checks the opened file's owner and mode as well. Writing makes missing folders first,
 * fills a new file beside the old one and renames it into place only when everything before has
 * succeeded.
 */
#include "settings_file/settings_file.h"

#include "settings_file/descriptor.h"
#include "settings_file/private_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace {

constexpr mode_t OwnerReadWrite = S_IRUSR | S_IWUSR;

QString ModeText(uint mode) {
    // The mask drops the file type bits and keeps the permission and sticky bits, so 0100664 is
    // shown as 0664.
    return QString("%1").arg(mode & 07777, 4, 8, QChar('0'));
}

}  // namespace

QString OthersCanWrite(const QString& what, uint ownerId, uint mode) {
    // The effective user is compared, since file access is decided by that one.
    if (ownerId != ::geteuid() && ownerId != 0) {
        return QCoreApplication::translate("SettingsFile", "%1 belongs to another user (uid %2)")
            .arg(what, QString::number(ownerId));
    }
    // The sticky bit makes no difference: a folder of mode 1777 is refused because others can
    // write it.
    if ((mode & (S_IWGRP | S_IWOTH)) != 0) {
        return QCoreApplication::translate("SettingsFile", "others can write %1 (mode %2)")
            .arg(what, ModeText(mode));
    }
    return {};
}

namespace {

// The folder that holds path, opened for looking up names in it (O_PATH needs no right to
// read it), and checked; so the names are looked up in the folder that was checked.
struct TCheckedFolder {
    // A failure is left in the failure member rather than thrown, so callers test failure.ok()
    // before they use fd.
    explicit TCheckedFolder(const QString& path)
        : folder(QFileInfo(path).absolutePath()),
          fd(::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {
        if (!fd.isOpen()) {
            // Kept at once, because the calls that build the message may change errno.
            const int error = errno;
            failure =
                TFileRead::Failed(error == ENOENT ? TFileError::Missing : TFileError::OpenFailed,
                                  QCoreApplication::translate("SettingsFile", "its folder %1: %2")
                                      .arg(folder, qt_error_string(error)));
            return;
        }
        struct stat status {};
        if (::fstat(fd.get(), &status) != 0) {
            failure =
                TFileRead::Failed(TFileError::OpenFailed,
                                  QCoreApplication::translate("SettingsFile", "its folder %1: %2")
                                      .arg(folder, qt_error_string(errno)));
            return;
        }
        if (const QString why = OthersCanWrite(
                QCoreApplication::translate("SettingsFile", "its folder %1").arg(folder),
                status.st_uid, status.st_mode);
            !why.isEmpty()) {
            failure = TFileRead::Failed(TFileError::WritableByOthers, why);
        }
    }

    // Must stay declared before fd: members are initialised in this order, and fd is opened from
    // folder.
    QString folder;
    TDescriptor fd;
    TFileRead failure;
};

// path itself, or where it leads when it is a symbolic link (a dotfile manager's, say).
QString Target(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink()) return path;
    const QString canonical = info.canonicalFilePath();
    // The canonical path is empty when the link's target does not exist; the link's own text then
    // names the place, so that a first write can create the file there.
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// The folder that holds path's target, checked, after the folder of a link to it.
std::unique_ptr<TCheckedFolder> CheckedFolderOf(const QString& path, const QString& target) {
    // Whoever can write the link's folder can point the link elsewhere, so a failure there is
    // returned before the target's folder is looked at. Otherwise the result is the target's
    // folder, the one names are looked up in.
    if (target != path) {
        if (auto linkFolder = std::make_unique<TCheckedFolder>(path); !linkFolder->failure.ok())
            return linkFolder;
    }
    return std::make_unique<TCheckedFolder>(target);
}

QString WriteAll(int fd, const QByteArray& bytes) {
    qsizetype written = 0;
    // write may take fewer bytes than it is given, so the loop goes on from where the last call
    // stopped.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0) {
            if (errno == EINTR) continue;
            return qt_error_string(errno);
        }
        written += n;
    }
    // Written through before it takes the old file's place, so a crash leaves one or the other.
    if (::fsync(fd) != 0) return qt_error_string(errno);
    return {};
}

}  // namespace

TFileRead ReadSettingsFile(const QString& path) {
    return ReadUsersOwnFile(path, SettingsFileSizeLimit);
}

TFileRead ReadUsersOwnFile(const QString& path, qint64 sizeLimit) {
    const QString target = Target(path);
    const std::unique_ptr<TCheckedFolder> folder = CheckedFolderOf(path, target);
    if (!folder->failure.ok()) return folder->failure;
    // Only the bare file name is passed, looked up in the checked folder's descriptor and not by
    // the full path again.
    TFileRead read = ReadRegularFileIn(folder->fd.get(), QFileInfo(target).fileName(), sizeLimit);
    if (!read.ok()) return read;
    // The owner and mode come from the descriptor the bytes were read through, so they describe
    // the very file that was read, which is handed on only if they pass.
    if (const QString why = OthersCanWrite(QCoreApplication::translate("SettingsFile", "it"),
                                           read.ownerId, read.mode);
        !why.isEmpty()) {
        return TFileRead::Failed(TFileError::WritableByOthers, why);
    }
    return read;
}

QString WriteSettingsFile(const QString& path, const QByteArray& bytes) {
    const QString target = Target(path);
    // Comes before the check, which would report a missing folder as a failure.
    if (QString error = MakePrivateFolder(QFileInfo(target).absolutePath()); !error.isEmpty())
        return error;
    const std::unique_ptr<TCheckedFolder> checked = CheckedFolderOf(path, target);
    if (!checked->failure.ok()) return checked->failure.errorString;
    const TCheckedFolder& folder = *checked;

    const QByteArray name = QFile::encodeName(QFileInfo(target).fileName());
    // The new file sits in the same folder because a rename works only within one file system. The
    // random 64-bit suffix avoids names already there, and should one match, O_EXCL makes the open
    // fail instead of reusing that file.
    const QByteArray newName =
        name + ".new-" + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    const TDescriptor file(::openat(folder.fd.get(), newName.constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                    OwnerReadWrite));
    if (!file.isOpen())
        return QCoreApplication::translate("SettingsFile",
                                           "a new file cannot be made beside it: %1")
            .arg(qt_error_string(errno));
    // The mode given to openat is cut by the umask.
    QString error = ::fchmod(file.get(), OwnerReadWrite) == 0 ? WriteAll(file.get(), bytes)
                                                              : qt_error_string(errno);
    // Reached with an empty error only after the bytes are synced, so the old file stays untouched
    // by any earlier failure.
    if (error.isEmpty() &&
        ::renameat(folder.fd.get(), newName.constData(), folder.fd.get(), name.constData()) != 0) {
        error = qt_error_string(errno);
    }
    // After a failure the unfinished file is removed; after a successful rename its temporary name
    // no longer exists.
    if (!error.isEmpty()) ::unlinkat(folder.fd.get(), newName.constData(), 0);
    return error;
}

/*
 * Finds the folder for the lock files and builds the file names in it. LockFolder() has the folder
 * made, then looks at what stands at the path; each check runs only while error is still empty, so
 * the first failure is the one reported. LockPath() only composes a name and touches no file.
 */
#include "chip_lock/lock_folder.h"

#include "settings_file/private_folder.h"
#include "settings_file/settings_file.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

QString LockFolder(QString& error) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = QDir::isAbsolutePath(runtime)
                               ? QDir::cleanPath(runtime) + "/ftlcd"
                               : QStringLiteral("/tmp/ftlcd-%1").arg(::geteuid());
    error = MakePrivateFolder(folder);
    struct stat status {};
    // lstat does not follow links, so a symbolic link at this path fails the folder test below
    // even when it points to a folder.
    if (error.isEmpty() && ::lstat(QFile::encodeName(folder).constData(), &status) != 0) {
        error = QCoreApplication::translate("LockFolder", "the folder %1: %2")
                    .arg(folder, qt_error_string(errno));
    } else if (error.isEmpty() && !S_ISDIR(status.st_mode)) {
        error = QCoreApplication::translate("LockFolder", "%1 is not a folder").arg(folder);
    } else if (error.isEmpty()) {
        error = OthersCanWrite(
            QCoreApplication::translate("LockFolder", "the lock folder %1").arg(folder),
            status.st_uid, status.st_mode);
    }
    return error.isEmpty() ? folder : QString();
}

QString LockPath(const QString& folder, const char* kind, const QByteArray& key) {
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    // 32 hex digits are 128 bits of the hash, which gives names of one length for keys of any
    // length.
    return folder + '/' + kind + '-' + QString::fromLatin1(hash.left(32)) + ".lock";
}

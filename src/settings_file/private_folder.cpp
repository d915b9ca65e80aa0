/*
 * Walks up from the wanted folder to the nearest one that exists, then makes the missing ones from
 * the top down, each private before the next is made inside it.
 */
#include "settings_file/private_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

#include <cerrno>

namespace {

constexpr mode_t OwnerOnly = S_IRWXU;

}  // namespace

QString MakePrivateFolder(const QString& path) {
    QStringList missing;
    // With only /home/u there, /home/u/.config/ftlcd gives the list .config, then .config/ftlcd:
    // prepending puts parents first, as mkdir makes one level at a time.
    for (QString folder = QDir::cleanPath(QDir(path).absolutePath()); !QFileInfo::exists(folder);
         folder = QFileInfo(folder).path()) {
        missing.prepend(folder);
    }
    for (const QString& folder : missing) {
        const QByteArray name = QFile::encodeName(folder);
        if (::mkdir(name.constData(), OwnerOnly) != 0) {
            // Made meanwhile by someone else: not ours to change.
            if (errno == EEXIST) continue;
            return QCoreApplication::translate("PrivateFolder", "the folder %1 cannot be made: %2")
                .arg(folder, qt_error_string(errno));
        }
        // mkdir's mode is cut by the umask, which may take the owner's own rights too.
        if (::chmod(name.constData(), OwnerOnly) != 0) {
            return QCoreApplication::translate("PrivateFolder",
                                               "the folder %1 cannot be made private: %2")
                .arg(folder, qt_error_string(errno));
        }
    }
    // Catches a plain file at path, whether it was there from the start or turned up as EEXIST
    // above.
    if (!QFileInfo(path).isDir())
        return QCoreApplication::translate("PrivateFolder", "%1 is not a folder").arg(path);
    return {};
}

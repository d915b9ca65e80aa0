#include "settings_file/private_folder.h"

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
    for (QString folder = QDir::cleanPath(QDir(path).absolutePath()); !QFileInfo::exists(folder);
         folder = QFileInfo(folder).path()) {
        missing.prepend(folder);
    }
    for (const QString& folder : missing) {
        const QByteArray name = QFile::encodeName(folder);
        if (::mkdir(name.constData(), OwnerOnly) != 0) {
            // Made meanwhile by someone else: not ours to change.
            if (errno == EEXIST) continue;
            return "the folder " + folder + " cannot be made: " + qt_error_string(errno);
        }
        // mkdir's mode is cut by the umask, which may take the owner's own rights too.
        if (::chmod(name.constData(), OwnerOnly) != 0) {
            return "the folder " + folder + " cannot be made private: " + qt_error_string(errno);
        }
    }
    if (!QFileInfo(path).isDir()) return path + " is not a folder";
    return {};
}

#include "watch_bus/watch_bus_name.h"

#include <QCryptographicHash>

namespace {

// 64 bits of the hash: no two keys of one user meet by chance.
constexpr qsizetype KeyHexDigits = 16;

}  // namespace

QString WatchBusName(const QByteArray& key) {
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    return QString(WatchSharedBusName) + ".w" + QString::fromLatin1(hash.left(KeyHexDigits));
}

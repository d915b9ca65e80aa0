/*
 * Keeps a bounded list of salted hashes for each account; hashes are comparable only when made
 * with the same salt, which the constructor draws.
 */
#include "mail/refused_passwords.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {

constexpr int SaltWords = 4;  // 128 bits

}  // namespace

TRefusedPasswords::TRefusedPasswords() {
    quint32 salt[SaltWords];
    QRandomGenerator::system()->fillRange(salt);
    FSalt = QByteArray(reinterpret_cast<const char*>(salt), sizeof salt);
}

QByteArray TRefusedPasswords::Hash(const QString& account, const QString& password) const {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(FSalt);
    hash.addData(account.toUtf8());
    hash.addData(QByteArrayView("\0", 1));  // so that no account and password run into another
    hash.addData(password.toUtf8());
    return hash.result();
}

void TRefusedPasswords::Record(const QString& account, const QByteArray& hash) {
    QList<QByteArray>& refused = FRefused[account];
    // A hash already held neither drops another nor moves to the end; with 16 held, a new one
    // pushes out the first.
    if (refused.contains(hash)) return;
    if (refused.size() == MaxPerAccount) refused.removeFirst();
    refused.append(hash);
}

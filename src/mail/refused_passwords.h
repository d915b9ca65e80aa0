// The passwords (or tokens) a server refused in this run, so that none is sent to it again: a
// salted SHA-256 of each, by account, never the password itself. The salt is drawn anew for
// every run, so the hashes mean nothing outside it.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class TRefusedPasswords {
  public:
    // The refused hashes kept for one account: enough for every password a user tries in a run
    // (the keyring's, a few typed ones), bounded for a source that gives a new one each time.
    // The oldest is dropped for a new one.
    static constexpr qsizetype MaxPerAccount = 16;

    TRefusedPasswords();

    // The hash a password is kept as, for an account (mail/mail_account.h's AccountKey).
    QByteArray Hash(const QString& account, const QString& password) const;

    bool HoldsAny(const QString& account) const { return FRefused.contains(account); }
    bool Holds(const QString& account, const QByteArray& hash) const {
        return FRefused.value(account).contains(hash);
    }
    void Record(const QString& account, const QByteArray& hash);
    void Forget(const QString& account) { FRefused.remove(account); }

  private:
    QByteArray FSalt;
    // The refused passwords' hashes, by account, the oldest first.
    QHash<QString, QList<QByteArray>> FRefused;
};

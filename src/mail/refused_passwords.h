// The passwords (or tokens) a server refused in this run, so that none is sent to it again: a
// salted SHA-256 of each, by account, never the password itself. The salt is drawn anew for
// every run, so the hashes mean nothing outside it.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

class TRefusedPasswords {
  public:
    TRefusedPasswords();

    // The hash a password is kept as, for an account (mail/mail_account.h's AccountKey).
    QByteArray Hash(const QString& account, const QString& password) const;

    bool HoldsAny(const QString& account) const { return FRefused.contains(account); }
    bool Holds(const QString& account, const QByteArray& hash) const {
        return FRefused.value(account) == hash;
    }
    void Record(const QString& account, const QByteArray& hash) { FRefused[account] = hash; }
    void Forget(const QString& account) { FRefused.remove(account); }

  private:
    QByteArray FSalt;
    // The last refused password's hash, by account.
    QHash<QString, QByteArray> FRefused;
};

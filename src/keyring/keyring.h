// The desktop keyring (a Secret Service such as GNOME Keyring or KeePassXC, or KWallet), reached
// through QtKeychain: where the mail settings dialog keeps the POP3 password, so that it never
// goes into the settings file. Both calls wait in a local event loop that takes no user input,
// so a window stays painted; they need a QCoreApplication.
#pragma once

#include <QString>

// The keyring entry of one POP3 login, e.g. "jan@poczta.example.org".
QString KeyringAccount(const QString& user, const QString& host);

enum class TKeyringStatus {
    Found,
    NotStored,    // the keyring answered and holds no password for the account
    Unavailable,  // no keyring, or it refused: error says why
};

struct TKeyringRead {
    TKeyringStatus status = TKeyringStatus::Unavailable;
    QString password;  // only with Found
    QString error;     // only with Unavailable; never holds the password
};

TKeyringRead ReadKeyringPassword(const QString& account);

// Empty when the password was stored; otherwise why not.
QString WriteKeyringPassword(const QString& account, const QString& password);

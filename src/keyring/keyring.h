// The desktop keyring (a Secret Service such as GNOME Keyring or KeePassXC, or KWallet), reached
// through QtKeychain: where the mail account keeps the password of its POP3 or IMAP login, so
// that it never goes into the settings file. The calls that return an answer wait in a local event
// loop that takes no user input, so a window stays painted; all need a QCoreApplication.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

struct TKeyringJob;

// The keyring entry of one mail login, POP3 or IMAP, e.g. "jan@poczta.example.org".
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

// Reads the account's password in the background: done is called once, from the event loop.
class TKeyringPasswordReader {
  public:
    using TDone = std::function<void(const TKeyringRead&)>;

    TKeyringPasswordReader(const QString& account, TDone done);
    // A read still running is left to end on its own, unheard: the keyring's backends call back
    // into their job, so it is never deleted while it runs. At the latest it goes with the
    // QCoreApplication.
    ~TKeyringPasswordReader();
    TKeyringPasswordReader(const TKeyringPasswordReader&) = delete;
    TKeyringPasswordReader& operator=(const TKeyringPasswordReader&) = delete;

  private:
    TKeyringJob* FJob = nullptr;
    void (*FLeave)(TKeyringJob*) = nullptr;
    // For the answer of a keyring that cannot be loaded: it goes with the reader.
    QObject FContext;
};

// Empty when the password was stored; otherwise why not.
QString WriteKeyringPassword(const QString& account, const QString& password);

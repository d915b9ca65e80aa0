// What reaches the keyring itself: QtKeychain, linked into most programs, but in ftlcd a shared
// module loaded only when a password is read from the keyring, so that a check with a
// password_command never loads QtKeychain, Qt D-Bus and the libraries below them.
#pragma once

#include "keyring/keyring.h"

#include <QString>

// One read running in the keyring's backend.
struct TKeyringJob;

struct TKeyringBackend {
    // Starts reading the account's password; done is called once, from the event loop.
    TKeyringJob* (*startRead)(const QString& account, TKeyringPasswordReader::TDone done);
    // Leaves the read: done is not called after this, and the job goes when it may.
    void (*leaveRead)(TKeyringJob* job);
    // Empty when the password was stored; otherwise why not.
    QString (*write)(const QString& account, const QString& password);
};

// QtKeychain's backend.
const TKeyringBackend& QtKeychainBackend();

// The backend this program uses: QtKeychain's, or nullptr with error saying why it cannot be
// reached. Defined once per program: linked in directly (keyring_linked.cpp), or loaded as a
// module (keyring_loaded.cpp).
const TKeyringBackend* KeyringBackend(QString& error);

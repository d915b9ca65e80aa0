// What reaches the keyring itself: QtKeychain, linked in where Qt D-Bus is loaded anyway, but
// for ftlcd --check-mail a shared module loaded only when a password is read from the keyring,
// so that a check with a password_command never loads QtKeychain, Qt D-Bus and the libraries
// below them.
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

// Where a program's keyring reads and writes go, as it chooses at start: QtKeychain linked in
// (LinkedKeyringBackend), or the keyring's module loaded at the first read
// (LoadedKeyringBackend, keyring_loaded.cpp). A source gives the backend, or nullptr with error
// saying why it cannot be reached; until one is chosen, every read and write fails so.
using TKeyringBackendSource = const TKeyringBackend* (*)(QString& error);
void UseKeyringBackend(TKeyringBackendSource source);

const TKeyringBackend* LinkedKeyringBackend(QString& error);
const TKeyringBackend* LoadedKeyringBackend(QString& error);

// QtKeychain linked in: for a program that has Qt D-Bus loaded anyway (the window's mail watch)
// and for the tests.
#include "keyring/keyring_backend.h"

const TKeyringBackend* LinkedKeyringBackend(QString& /*error*/) {
    return &QtKeychainBackend();
}

/*
 * Hands out the linked-in QtKeychain backend, never nullptr, and leaves error untouched.
 */
#include "keyring/keyring_backend.h"

const TKeyringBackend* KeyringBackend(QString& /*error*/) {
    return &QtKeychainBackend();
}

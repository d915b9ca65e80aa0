// The keyring module: QtKeychain's backend, for a program that loads it when it reads the
// keyring.
#include "keyring/keyring_module.h"

#include "keyring/keyring_backend.h"

extern "C" __attribute__((visibility("default"))) const TKeyringBackend* ftlcd_keyring_backend() {
    return &QtKeychainBackend();
}

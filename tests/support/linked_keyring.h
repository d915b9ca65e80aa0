// For a test that reaches the keyring in its own process: the choice a program makes at start
// (keyring/keyring_backend.h), QtKeychain linked in, made before the test's main runs.
#pragma once

#include "keyring/keyring_backend.h"

inline const bool LinkedKeyringChosen = [] {
    UseKeyringBackend(LinkedKeyringBackend);
    return true;
}();

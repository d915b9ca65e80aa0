// The keyring module: QtKeychain's backend, for a program that loads it when it reads the
// keyring.
#include "keyring/keyring_module.h"

#include "keyring/keyring_backend.h"
#include "program_module/program_module.h"

const TKeyringModule FtlcdKeyringModule{ModuleVersion, &QtKeychainBackend()};

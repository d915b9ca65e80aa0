// The keyring as a module, loaded at the first read: for a program that should not load
// QtKeychain and Qt D-Bus for a run that never reads the keyring (ftlcd --check-mail).
#include "keyring/keyring_backend.h"
#include "keyring/keyring_module.h"
#include "program_module/program_module.h"

const TKeyringBackend* LoadedKeyringBackend(QString& error) {
    // Loaded once; a module that cannot be loaded is tried again at the next read.
    static const TKeyringBackend* backend = nullptr;
    if (backend != nullptr) return backend;
    const auto* const module =
        ProgramModuleEntry<TKeyringModule>(FTLCD_KEYRING_MODULE, KeyringModuleSymbol, error);
    if (module != nullptr) backend = module->backend;
    return backend;
}

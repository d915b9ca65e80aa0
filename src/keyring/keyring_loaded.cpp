// Compiled into a program (ftlcd) instead of keyring_linked.cpp: its definition of
// KeyringBackend comes first, so QtKeychain is not linked in.
#include "keyring/keyring_backend.h"
#include "keyring/keyring_module.h"
#include "program_module/program_module.h"

const TKeyringBackend* KeyringBackend(QString& error) {
    // Loaded once; a module that cannot be loaded is tried again at the next read.
    static const TKeyringBackend* backend = nullptr;
    if (backend != nullptr) return backend;
    TKeyringBackendFunction* const function = ProgramModuleFunction<TKeyringBackendFunction>(
        FTLCD_KEYRING_MODULE, KeyringBackendSymbol, error);
    if (function != nullptr) backend = function();
    return backend;
}

// The keyring module's entry: QtKeychain's backend, for a program that loads it when it reads
// the keyring.
#pragma once

#include <QtGlobal>
#include <cstdint>

struct TKeyringBackend;

inline constexpr char KeyringModuleSymbol[] = "FtlcdKeyringModule";

// The module's entry (program_module.h).
struct TKeyringModule {
    std::uint32_t version;
    const TKeyringBackend* backend;
};
extern "C" Q_DECL_EXPORT const TKeyringModule FtlcdKeyringModule;

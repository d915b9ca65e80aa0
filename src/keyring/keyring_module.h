// The symbol of the keyring module: a function that returns QtKeychain's backend.
#pragma once

struct TKeyringBackend;

inline constexpr char KeyringBackendSymbol[] = "ftlcd_keyring_backend";
using TKeyringBackendFunction = const TKeyringBackend*();

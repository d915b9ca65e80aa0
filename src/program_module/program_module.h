// Parts of the programs kept in shared modules of their own (the window, the PNG picture) and
// loaded only when a run uses them, so that the libraries behind them (Qt Gui, Qt Widgets and
// the fifty-odd below) cost nothing to a run that does not.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <type_traits>

// The project's version, which every module's entry carries and its program checks before it
// uses anything else of it: a module of another version may pass other types, or the same ones
// laid out otherwise, and is refused instead of called (two builds of one version are not told
// apart).
inline constexpr std::uint32_t ModuleVersion = FTLCD_MODULE_VERSION;

// What every module exports, under one symbol, and its program loads: a struct of the module's
// functions that starts with the version of the build it was made by,
//     struct TPngModule { std::uint32_t version; TSavePng* save; };
// The address of the entry symbol in the module file moduleFile ("libftlcd_png.so"), loaded
// from the program's own folder (the build tree) or else from the installed module folder
// beside it; nullptr with error saying why when neither has it, when the module is of another
// build, or when the program's folder cannot be known: a module is never looked for by a
// relative path. The module stays loaded.
const void* ProgramModuleEntryAddress(const char* moduleFile, const char* symbol, QString& error);

// The same, as the entry type the module's header declares.
template <typename TEntry>
const TEntry* ProgramModuleEntry(const char* moduleFile, const char* symbol, QString& error) {
    static_assert(std::is_standard_layout_v<TEntry> && offsetof(TEntry, version) == 0 &&
                      std::is_same_v<decltype(TEntry::version), std::uint32_t>,
                  "a module's entry starts with its build's version");
    return static_cast<const TEntry*>(ProgramModuleEntryAddress(moduleFile, symbol, error));
}

// Parts of the programs kept in shared modules of their own (the window, the PNG picture) and
// loaded only when a run uses them, so that the libraries behind them (Qt Gui, Qt Widgets and
// the fifty-odd below) cost nothing to a run that does not.
#pragma once

#include <QString>

// The address of symbol in the module file moduleFile ("libftlcd_png.so"), loaded from the
// program's own folder (the build tree) or else from the installed module folder beside it;
// nullptr with error saying why when neither has it, or when the program's folder cannot be
// known: a module is never looked for by a relative path. The module stays loaded.
void* ProgramModuleSymbol(const char* moduleFile, const char* symbol, QString& error);

// The same, as a pointer to the function type the module's header declares.
template <typename TFunction>
TFunction* ProgramModuleFunction(const char* moduleFile, const char* symbol, QString& error) {
    return reinterpret_cast<TFunction*>(ProgramModuleSymbol(moduleFile, symbol, error));
}

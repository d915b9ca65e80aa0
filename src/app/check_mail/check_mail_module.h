// ftlcd --check-mail in a shared module of its own: Qt Network, QtKeychain and the libraries
// below them load only for a mail check, not with every window.
#pragma once

#include <QtGlobal>
#include <cstdint>
#include <cstdio>

inline constexpr char CheckMailModuleSymbol[] = "FtlcdCheckMailModule";

// RunCheckMail (mail/check_mail_command.h): the count on out, or the failure on err; returns
// the exit status, or ends the program with it when a host lookup would hold up its end.
using TCheckMail = int(std::FILE* out, std::FILE* err);

// The module's entry (program_module.h).
struct TCheckMailModule {
    std::uint32_t version;
    TCheckMail* run;
};
extern "C" Q_DECL_EXPORT const TCheckMailModule FtlcdCheckMailModule;

// ftlcd --check-mail in a shared module of its own: Qt Network, QtKeychain and the libraries
// below them load only for a mail check, not with every window.
#pragma once

#include <cstdio>

inline constexpr char CheckMailSymbol[] = "FtlcdCheckMail";

// RunCheckMail (mail/check_mail_command.h): the count on out, or the failure on err; returns
// the exit status, or ends the program with it when a host lookup would hold up its end.
using TCheckMail = int(std::FILE* out, std::FILE* err);
extern "C" TCheckMail FtlcdCheckMail;

// ftlcd --check-mail: one mailbox check with the saved settings, for users testing them and
// for scripts. Needs a QCoreApplication, no display server.
#pragma once

#include <cstdio>

enum TCheckMailExit { CheckMailCounted = 0, CheckMailFailed = 1, CheckMailUnusableSettings = 2 };

// Prints the message count on out, or the cause of the failure on err; returns the exit status.
int RunCheckMail(std::FILE* out, std::FILE* err);

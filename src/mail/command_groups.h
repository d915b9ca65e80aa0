// The process groups of the password commands and of the command on new mail running now. A
// command runs in a session of its own, so the terminal's Ctrl-C or hang-up does not reach it,
// and a program ended by a signal runs no destructor: so when ftlcd is ended by SIGINT, SIGTERM,
// SIGHUP or SIGQUIT, the groups kept here are ended first, and then ftlcd ends as the signal
// would have ended it.
#pragma once

#include <sys/types.h>

// From now until ForgetCommandGroup (when more run at once than are ever expected, the group
// is not kept and is then ended only as its command is).
void KeepCommandGroup(pid_t group);
void ForgetCommandGroup(pid_t group);

// The window's mail watch in a shared module of its own: Qt Network, QtKeychain and the
// libraries below them load only when the watch is first used, not with every window.
#pragma once

#include "gui/mail_watch.h"

inline constexpr char MakeMailWatchSymbol[] = "FtlcdMakeMailWatch";

// A new watch on the mail account, owned by the caller.
using TMakeMailWatch = TMailWatch*();
extern "C" TMakeMailWatch FtlcdMakeMailWatch;

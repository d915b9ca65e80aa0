// The window's mail watch in a shared module of its own: Qt Network, QtKeychain and the
// libraries below them load only when the watch is first used, not with every window.
#pragma once

#include "gui/mail_watch.h"

#include <QtGlobal>
#include <cstdint>

inline constexpr char MailWatchModuleSymbol[] = "FtlcdMailWatchModule";

// A new watch on the mail account, owned by the caller.
using TMakeMailWatch = TWindowMailWatch*();

// The module's entry (program_module.h).
struct TMailWatchModule {
    std::uint32_t version;
    TMakeMailWatch* make;
};
extern "C" Q_DECL_EXPORT const TMailWatchModule FtlcdMailWatchModule;

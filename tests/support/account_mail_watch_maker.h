// The window's mail watch as ftlcd's mail watch module makes it, linked in: the maker for the
// suites that build the window on the account.
#pragma once

#include "gui/mail_watch/account_window_watch.h"

#include <memory>

inline std::unique_ptr<TWindowMailWatch> MakeAccountMailWatch(QString& /*error*/) {
    return std::make_unique<TAccountWindowWatch>();
}

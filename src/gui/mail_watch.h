// The window's mail watch: the watch the announcer drives (announcer/mail_watch.h) and what the
// window asks the user for it. The accounts' side (gui/mail_watch/account_window_watch.h) is
// loaded the first time the watch is used.
#pragma once

#include "announcer/mail_watch.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class TWindowMailWatch {
  public:
    TWindowMailWatch() = default;
    TWindowMailWatch(const TWindowMailWatch&) = delete;
    TWindowMailWatch& operator=(const TWindowMailWatch&) = delete;
    virtual ~TWindowMailWatch() = default;

    // The checks, the news and the command on new mail.
    virtual TMailWatch& Watch() = 0;
    // Reads the settings and finds the password, asking the user through dialogs over window
    // while they are missing. False when the user cancelled.
    virtual bool SwitchOn(QWidget* window) = 0;
    // The settings dialog, opened by the user. True when a change was saved.
    virtual bool EditSettings(QWidget* window) = 0;
};

// Makes the watch, or nothing with error saying why it cannot be had.
using TMailWatchMaker = std::function<std::unique_ptr<TWindowMailWatch>(QString& error)>;

// What an idle connection said, and a wait in the event loop until it has said enough.
#pragma once

#include "mail/imap_idle.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>

#include <chrono>
#include <functional>
#include <optional>

struct TIdleRecord {
    explicit TIdleRecord(TImapIdle& idle) {
        QObject::connect(&idle, &TImapIdle::Idling, [this] { ++idling; });
        QObject::connect(&idle, &TImapIdle::MailboxChanged, [this] { ++changes; });
        QObject::connect(&idle, &TImapIdle::Dropped,
                         [this](const TMailFailure& failure) { drops << failure; });
        QObject::connect(&idle, &TImapIdle::GaveUp,
                         [this](const TMailFailure& failure) { gaveUp = failure; });
    }

    int idling = 0;
    int changes = 0;
    QList<TMailFailure> drops;
    std::optional<TMailFailure> gaveUp;
};

// Runs the event loop until done() holds or the limit passes; whether it holds.
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    constexpr int SliceMs = 20;
    const QDeadlineTimer deadline(limit);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, SliceMs);
    }
    return true;
}

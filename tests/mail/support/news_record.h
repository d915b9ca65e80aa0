// What a news connection said, and a wait in the event loop until it has said enough.
#pragma once

#include "mail/imap_news.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>

#include <chrono>
#include <functional>
#include <optional>

struct TNewsRecord {
    explicit TNewsRecord(TImapNews& idle) {
        QObject::connect(&idle, &TImapNews::Idling, [this] { ++idling; });
        QObject::connect(&idle, &TImapNews::MailboxChanged, [this] { ++changes; });
        QObject::connect(&idle, &TImapNews::Dropped,
                         [this](const TMailFailure& failure) { drops << failure; });
        QObject::connect(&idle, &TImapNews::GaveUp,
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

// The rows' messages over several mailboxes: each mailbox's newest unseen, merged by date.
#pragma once

#include "announcer/mail_watch.h"
#include "mail/mail_check_result.h"

#include <QList>
#include <QString>

// One mailbox's newest unseen messages, newest first, and the tag its rows carry.
struct TMailboxNewest {
    QString tag;
    QList<TMailMessage> messages;
};

// The newest over all mailboxes, at most wanted: by date, newest first, those without one last;
// messages of one date in the mailboxes' order.
QList<TWatchMessage> NewestOfAll(const QList<TMailboxNewest>& mailboxes, int wanted);

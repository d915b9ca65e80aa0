// The mail watch as the announcer sees it: what it asks of the mail accounts behind it, named
// without a mail type, so that the window starts without Qt Network and the keyring. The
// accounts' side (account_watch/account_mail_watch.h) is made when the watch is first used.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

// The time of day each line of a check's description starts with.
inline constexpr char CheckTimeFormat[] = "HH:mm:ss";

// A line of the last checks' description: what happened, with the time now, and the mailbox's
// tag when there are several ("12:03:05: 3 messages", "12:03:05 PRV: 3 unseen messages").
QString StampedLine(const QString& line, const QString& tag = {});

// One unseen message for the display's rows: its mailbox's tag (empty with one mailbox), sender
// and subject, cleaned where they entered.
struct TWatchMessage {
    QString tag;
    QString from;
    QString subject;
    bool operator==(const TWatchMessage&) const = default;
};

// What one check of every mailbox found.
struct TWatchCheck {
    // Every mailbox's check succeeded.
    bool succeeded = false;
    // The sum over the mailboxes whose check succeeded.
    qint32 count = 0;
    // The newest unseen messages over all mailboxes, newest first: at most as many as the check
    // was asked for.
    QList<TWatchMessage> newest;
    // Each mailbox's last check, its time and its count or the cause of its failure, one
    // StampedLine each.
    QString description;
};

// What the news connection tells the watch.
struct TNewsHandlers {
    // Runs for each piece of news.
    std::function<void()> changed;
    // A connection failed or was dropped, and is made again later: the last checks as a
    // check's description has them, its mailbox's line now telling the failure.
    std::function<void(const QString& description)> dropped;
};

class TMailWatch {
  public:
    TMailWatch() = default;
    TMailWatch(const TMailWatch&) = delete;
    TMailWatch& operator=(const TMailWatch&) = delete;
    virtual ~TMailWatch() = default;

    // One check with the settings file as it is now, in a local event loop that takes no user
    // input; newestWanted: how many of the newest unseen messages it reads the sender and
    // subject of (none: the count alone). A mailbox with no password to be had fails its check
    // with a cause that says so; nothing is asked.
    virtual TWatchCheck Check(int newestWanted) = 0;
    // Of the settings read last.
    virtual QString InboxWindowTitle() const = 0;
    virtual int Interval() const = 0;
    // Waits for each server's news with the settings of its mailbox's check if that has just
    // succeeded, and tells it to handlers; a mailbox whose login was refused is let go of by
    // the check.
    virtual void FollowNews() = 0;
    virtual void StopNews() = 0;
    virtual void OnNews(TNewsHandlers handlers) = 0;

    // After the watch has announced what check found: starts the command on new mail of the
    // settings read last, if there is one, with the count and the newest message, and returns at
    // once.
    virtual void Announced(const TWatchCheck& check) = 0;
    // How the watch is told that the command failed: in words for the user, cleaned.
    virtual void OnActionFailed(std::function<void(const QString& failure)> failed) = 0;
    // Of the settings read last: whether a check that finds no unseen message left takes the
    // announcement back.
    virtual bool ClearWhenRead() const = 0;
};

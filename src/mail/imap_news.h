// One connection that waits on a mailbox for news (RFC 2177): logged in as a check is, it
// EXAMINEs the mailbox and IDLEs, says at once when the server reports a new, expunged or
// changed message, renews the IDLE before servers drop it as inactive, and reconnects after a
// drop with a growing pause. Driven by signals alone: it never waits on its thread.
#pragma once

#include "mail/imap_connection.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

struct TImapNewsTimings {
    // Below the 29 minutes after which RFC 2177 lets a server log an idle client out.
    std::chrono::milliseconds renewal = std::chrono::minutes(25);
    // The pause before the first reconnection; it doubles after each failed one, up to the cap,
    // and starts again after a connection that had idled for backOffResetAfter. A server that
    // drops each connection as soon as it has taken the IDLE thus gets ever fewer logins.
    std::chrono::milliseconds backOffStart = std::chrono::seconds(1);
    std::chrono::milliseconds backOffCap = std::chrono::minutes(5);
    std::chrono::milliseconds backOffResetAfter = std::chrono::minutes(1);
    // For each connection, and for the answer to each renewal.
    TMailTimeouts timeouts;
};

class TImapNews : public QObject {
    Q_OBJECT

  public:
    using TSecretSources = std::function<std::unique_ptr<TPasswordSource>()>;

    // secrets is called at each connection for the password or the token.
    TImapNews(TMailServer server, QString mailbox, QString user, TMailAuth auth,
              TSecretSources secrets, const TImapNewsTimings& timings = {},
              QObject* parent = nullptr);
    ~TImapNews() override;

    // Connects; after Stop() it may be started again.
    void Start();
    // Ends the connection (DONE and LOGOUT as far as they go at once) and every timer; no
    // signal comes afterwards.
    void Stop();

  signals:
    // The server has taken the IDLE: news will come as it happens.
    void Idling();
    void MailboxChanged();
    // The connection failed or was dropped; it is made again after the back-off.
    void Dropped(const TMailFailure& failure);
    // A failure that another attempt cannot mend, e.g. a refused login (LoginRefused()): no
    // reconnection follows.
    void GaveUp(const TMailFailure& failure);

  private:
    void Connect();
    void LoggedIn();
    void Untagged(const TImapResponse& response);
    void Continued();
    void Completed();
    void Renew();
    void Failed(const TMailFailure& failure);
    // Closes the connection and stops the timers.
    void End();
    // Lets go of the closed connection.
    void Release();
    // The connection's event handler, counted while it runs: the connection's own code goes on
    // after it, so a connection closed meanwhile is freed only once no event is under way.
    template <typename THandler>
    auto Counted(THandler handler);
    // Frees the closed connections from the event loop.
    void FreeClosed();

    const TMailServer FServer;
    const QString FMailbox;
    const QString FUser;
    const TMailAuth FAuth;
    const TSecretSources FSecrets;
    const TImapNewsTimings FTimings;
    // While connecting, logging in and idling.
    std::unique_ptr<TImapConnection> FConnection;
    // Let go of while an event was under way, to be freed after it.
    std::vector<std::unique_ptr<TImapConnection>> FClosed;
    int FEventsUnderWay = 0;
    QTimer FRenewalTimer;
    QTimer FReconnectTimer;
    std::chrono::milliseconds FBackOff;
    // Since the connection's IDLE was first taken.
    QElapsedTimer FIdlingSince;
    bool FIdling = false;
    bool FRenewing = false;
};

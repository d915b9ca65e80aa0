// The TCP connection of one mail session, POP3 or IMAP, within its time limit: the host is looked
// up (unless it is an address), then its addresses are tried in turn, each with an equal share of
// the time left, so one that never answers (a dropped IPv6 route) leaves time for the next; a
// refused one passes on at once.
#pragma once

#include "mail/host_lookup.h"
#include "mail/mail_check_result.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class TMailDialer {
  public:
    // Without a failure, the socket is connected.
    using TDone = std::function<void(const std::optional<TMailFailure>& failure)>;

    TMailDialer();

    // May be called once; done is called once, unless Stop() comes first (empty afterwards).
    void Dial(QAbstractSocket& socket, const QString& host, quint16 port,
              std::chrono::milliseconds limit, TDone done);
    // Gives up the lookup or the attempt under way; the socket is left to its owner.
    void Stop();

  private:
    void AddressesFound(const QHostInfo& info);
    void TryNext();
    void AttemptFailed(TMailFailureCause cause, const QString& outcome);
    void LimitReached();
    void AllFailed(TMailFailureCause cause);
    void End(const std::optional<TMailFailure>& failure);
    QString Tried() const;

    // The context of every connection, so Stop() cuts them in one go.
    QObject FContext;
    QTimer FLimitTimer;
    QTimer FShareTimer;
    QAbstractSocket* FSocket = nullptr;
    quint16 FPort = 0;
    std::chrono::milliseconds FLimit{};
    // The time the attempt under way has.
    std::chrono::milliseconds FShare{};
    TDone FDone;
    // Only while a host name is being looked up.
    std::unique_ptr<THostLookup> FLookup;
    // Whether the host was a name: then the failure names the addresses it gave.
    bool FNamed = false;
    QList<QHostAddress> FAddresses;
    // Per address tried, e.g. "::1: no answer within 5 s".
    QStringList FOutcomes;
};

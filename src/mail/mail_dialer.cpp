/*
 * Dials a host under one overall limit and reports the outcome once through the callback given to
 * Dial. A literal address is tried directly, while a name goes through the lookup to
 * AddressesFound; either way TryNext starts the attempt. A failed attempt ends in AttemptFailed,
 * which queues the next address or lets AllFailed put the failure together. FOutcomes gains one
 * entry per failed address, so its size is also the index of the address under way.
 */
#include "mail/mail_dialer.h"

#include "mail/seconds_text.h"

#include <QCoreApplication>

namespace {

// An address that took its share of the time limit without taking the connection.
QString NoAnswerWithin(std::chrono::milliseconds share) {
    return QCoreApplication::translate("TMailDialer", "no answer within %1")
        .arg(SecondsText(share));
}

}  // namespace

TMailDialer::TMailDialer() {
    for (QTimer* timer : {&FLimitTimer, &FShareTimer}) {
        timer->setSingleShot(true);
        // Precise: a coarse timer may fire 5 % late, past the promised bound.
        timer->setTimerType(Qt::PreciseTimer);
    }
}

void TMailDialer::Dial(QAbstractSocket& socket, const QString& host, quint16 port,
                       std::chrono::milliseconds limit, TDone done) {
    FSocket = &socket;
    FPort = port;
    FLimit = limit;
    FDone = std::move(done);
    QObject::connect(&FLimitTimer, &QTimer::timeout, &FContext, [this] { LimitReached(); });
    QObject::connect(&FShareTimer, &QTimer::timeout, &FContext, [this] {
        // The socket has to be unconnected again before the next connectToHost.
        FSocket->abort();
        AttemptFailed(TMailFailureCause::ConnectTimedOut, NoAnswerWithin(FShare));
    });
    QObject::connect(&socket, &QAbstractSocket::connected, &FContext, [this] { End({}); });
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &FContext,
                     [this](QAbstractSocket::SocketError error) {
                         if (error == QAbstractSocket::ConnectionRefusedError) {
                             AttemptFailed(TMailFailureCause::ConnectionRefused,
                                           QCoreApplication::translate("TMailDialer", "refused"));
                         } else {
                             AttemptFailed(TMailFailureCause::NetworkError, FSocket->errorString());
                         }
                     });
    // Started before the lookup, so the time the lookup takes is missing from the addresses'
    // shares.
    FLimitTimer.start(limit);

    if (QHostAddress address; address.setAddress(host)) {
        FAddresses = {address};
        TryNext();
        return;
    }
    FNamed = true;
    FLookup = std::make_unique<THostLookup>(
        host, [this](const QHostInfo& info) { AddressesFound(info); });
}

void TMailDialer::Stop() {
    // A TryNext still queued by AttemptFailed finds no callback and returns.
    FDone = nullptr;
    FLookup.reset();
    FLimitTimer.stop();
    FShareTimer.stop();
    if (FSocket) QObject::disconnect(FSocket, nullptr, &FContext, nullptr);
}

void TMailDialer::AddressesFound(const QHostInfo& info) {
    FLookup.reset();
    FAddresses = info.addresses();
    if (info.error() != QHostInfo::NoError || FAddresses.isEmpty()) {
        End(TMailFailure{TMailFailureCause::HostNotFound, TSessionStep::Connect, {}});
        return;
    }
    TryNext();
}

void TMailDialer::TryNext() {
    if (!FDone) return;
    // At least 1 here: an empty lookup result never gets this far, and AttemptFailed queues
    // another try only while addresses remain. With 9 s left and three addresses the first has 3
    // s; if it is refused at once, the second has about 4.5 s.
    const qsizetype left = FAddresses.size() - FOutcomes.size();
    FShare = FLimitTimer.remainingTimeAsDuration() / left;
    // The last address has what is left, up to the limit itself.
    if (left > 1) FShareTimer.start(FShare);
    FSocket->connectToHost(FAddresses.at(FOutcomes.size()), FPort);
}

void TMailDialer::AttemptFailed(TMailFailureCause cause, const QString& outcome) {
    FShareTimer.stop();
    // The address is looked up before the append, while the size still points at the one that
    // failed.
    FOutcomes << FAddresses.at(FOutcomes.size()).toString() + ": " + outcome;
    if (FOutcomes.size() < FAddresses.size()) {
        // Not at once: the socket is still in its own handling of the failure.
        QTimer::singleShot(0, &FContext, [this] { TryNext(); });
        return;
    }
    AllFailed(cause);
}

void TMailDialer::LimitReached() {
    // AddressesFound resets FLookup, so a lookup still held means that no address was tried yet.
    if (FLookup) {
        End(TMailFailure{TMailFailureCause::LookupTimedOut, TSessionStep::Connect,
                         SecondsText(FLimit)});
        return;
    }
    FSocket->abort();
    AttemptFailed(TMailFailureCause::ConnectTimedOut, NoAnswerWithin(FShare));
}

// The last address's failure is the cause; the outcomes of the others go with it.
void TMailDialer::AllFailed(TMailFailureCause cause) {
    // A timeout names the whole limit rather than the last share; a refusal needs no detail.
    QString detail;
    if (cause == TMailFailureCause::ConnectTimedOut) detail = SecondsText(FLimit);
    if (cause == TMailFailureCause::NetworkError) detail = FSocket->errorString();
    End(TMailFailure{cause, TSessionStep::Connect, detail, Tried()});
}

void TMailDialer::End(const std::optional<TMailFailure>& failure) {
    // Copied first, because Stop() empties FDone. The callback runs last, with the timers stopped
    // and the signals cut, so it may call Stop() again.
    const TDone done = FDone;
    Stop();
    if (done) done(failure);
}

QString TMailDialer::Tried() const {
    if (!FNamed) return {};
    if (FAddresses.size() == 1) return FAddresses.first().toString();
    return FOutcomes.join(", ");
}

#include "mail/imap_news.h"

#include "mail/imap_command.h"

#include <utility>

namespace {

// Failures that the same settings meet again at once: retrying would only repeat them.
bool Lasting(const TMailFailure& failure) {
    switch (failure.cause) {
        case TMailFailureCause::StlsNotOffered:
        case TMailFailureCause::UnusableLogin:
        case TMailFailureCause::LoginDisabled:
        case TMailFailureCause::MechanismNotOffered:
        case TMailFailureCause::PreauthWithoutTls:
        case TMailFailureCause::AccountRefused:
            return true;
        default:
            return LoginRefused(failure);
    }
}

}  // namespace

TImapNews::TImapNews(TMailServer server, QString mailbox, QString user, TMailAuth auth,
                     TSecretSources secrets, const TImapNewsTimings& timings, QObject* parent)
    : QObject(parent),
      FServer(std::move(server)),
      FMailbox(std::move(mailbox)),
      FUser(std::move(user)),
      FAuth(auth),
      FSecrets(std::move(secrets)),
      FTimings(timings),
      FBackOff(timings.backOffStart) {
    FRenewalTimer.setSingleShot(true);
    FReconnectTimer.setSingleShot(true);
    connect(&FRenewalTimer, &QTimer::timeout, this, &TImapNews::Renew);
    connect(&FReconnectTimer, &QTimer::timeout, this, &TImapNews::Connect);
}

TImapNews::~TImapNews() {
    // The connection goes with this object, not later.
    End();
}

void TImapNews::Start() {
    Stop();
    FBackOff = FTimings.backOffStart;
    Connect();
}

void TImapNews::Stop() {
    End();
    Release();
}

void TImapNews::End() {
    FRenewalTimer.stop();
    FReconnectTimer.stop();
    if (!FConnection) return;
    if (FIdling) {
        FConnection->SendLine("DONE");
        FConnection->Send(TImapStep::Logout, "LOGOUT");
        FConnection->socket().Flush();
    }
    FIdling = false;
    FConnection->Close();
}

void TImapNews::Release() {
    if (!FConnection) return;
    FClosed.push_back(std::move(FConnection));
    if (FEventsUnderWay == 0) FreeClosed();
}

template <typename THandler>
auto TImapNews::Counted(THandler handler) {
    return [this, handler](const auto&... arguments) {
        ++FEventsUnderWay;
        handler(arguments...);
        if (--FEventsUnderWay == 0 && !FClosed.empty()) FreeClosed();
    };
}

void TImapNews::FreeClosed() {
    // Stop() and the failures may come from within the connection's own events, and a handler
    // of the signals may wait in a local event loop meanwhile: the connections are ended (with
    // a secret source still running) once the events have returned to the loop.
    auto closed =
        std::make_shared<std::vector<std::unique_ptr<TImapConnection>>>(std::exchange(FClosed, {}));
    QTimer::singleShot(0, this, [closed] {});
}

void TImapNews::Connect() {
    FIdling = false;
    FRenewing = false;
    FIdlingSince.invalidate();
    FConnection = std::make_unique<TImapConnection>(
        FServer, FTimings.timeouts, FUser, FAuth, FSecrets(),
        TImapConnection::TEvents{
            .loggedIn = Counted([this] { LoggedIn(); }),
            .untagged = Counted([this](const TImapResponse& response) { Untagged(response); }),
            .continuation = Counted([this](const TImapResponse&) { Continued(); }),
            .completed = Counted([this](const TImapResponse&) { Completed(); }),
            .failed = Counted([this](const TMailFailure& failure) { Failed(failure); })});
    FConnection->Open();
}

void TImapNews::LoggedIn() {
    // A server that cannot IDLE has no news to wait for: the connection is closed and not made
    // again.
    if (!FConnection->Offers("IDLE")) {
        FConnection->Close();
        Release();
        return;
    }
    // Read-only: waiting must not change the mailbox, e.g. clear its \Recent flags.
    FConnection->Send(TImapStep::Examine, "EXAMINE " + MailboxArgument(FMailbox));
}

void TImapNews::Untagged(const TImapResponse& response) {
    if (FConnection->step() != TImapStep::Idle) return;
    switch (response.data) {
        case TImapData::Exists:
        case TImapData::Expunge:
        case TImapData::Fetch:
            emit MailboxChanged();
            return;
        default:
            return;
    }
}

void TImapNews::Continued() {
    if (FConnection->step() != TImapStep::Idle || FIdling) {
        FConnection->FailContinuationToNoCommand();
        return;
    }
    FIdling = true;
    FConnection->TakeNewsUnbounded();
    if (!FIdlingSince.isValid()) FIdlingSince.start();
    // A news connection may be silent for as long as it likes until the renewal.
    FConnection->socket().StopExchangeLimit();
    FRenewalTimer.start(FTimings.renewal);
    emit Idling();
}

void TImapNews::Completed() {
    const TMailStep step = FConnection->step();
    if (step == TImapStep::Examine) {
        FConnection->Send(TImapStep::Idle, "IDLE");
    } else if (step != TImapStep::Idle) {
        FConnection->FailCompletionToNoCommand();
    } else if (!FRenewing) {
        FConnection->Fail(TMailFailureCause::MalformedReply, tr("the IDLE ended without a DONE"));
    } else {
        FRenewing = false;
        FIdling = false;
        FConnection->Send(TImapStep::Idle, "IDLE");
    }
}

void TImapNews::Renew() {
    FRenewing = true;
    // The tagged OK to DONE must come within the exchange limit, or the connection is dead.
    FConnection->socket().RestartExchangeLimit();
    FConnection->SendLine("DONE");
}

void TImapNews::Failed(const TMailFailure& failure) {
    FIdling = false;
    FRenewalTimer.stop();
    Release();
    if (Lasting(failure)) {
        emit GaveUp(failure);
        return;
    }
    if (FIdlingSince.isValid() && FIdlingSince.elapsed() >= FTimings.backOffResetAfter.count())
        FBackOff = FTimings.backOffStart;
    FReconnectTimer.start(FBackOff);
    FBackOff = std::min(FBackOff * 2, FTimings.backOffCap);
    emit Dropped(failure);
}

/*
 * Runs one TImapIdle for the mailbox of the settings last followed and relays what it signals.
 * Follow leaves it alone while mailbox and login stay the same, and otherwise stops it and, for
 * IMAP, starts another. Giving up ends it until Follow is called again.
 */
#include "mail/mail_push.h"

namespace {

// Whether both settings wait on the same mailbox with the same login.
bool SameMailbox(const TMailSettings& a, const TMailSettings& b) {
    // Comparing the server covers its port, security and CA certificates too, so a change in one
    // of them reconnects.
    return a.server == b.server && a.user == b.user && a.auth == b.auth && a.mailbox == b.mailbox &&
           a.passwordCommand == b.passwordCommand;
}

}  // namespace

TMailPush::TMailPush(TMailAccount& account, const TImapIdleTimings& timings, QObject* parent)
    : QObject(parent), FAccount(account), FTimings(timings) {}

TMailPush::~TMailPush() = default;

void TMailPush::Follow(const TMailSettings& settings) {
    if (FSettings && SameMailbox(*FSettings, settings)) return;
    Stop();
    if (settings.server.protocol != TMailProtocol::Imap) return;
    FSettings = settings;
    FIdle = std::make_unique<TImapIdle>(
        settings.server, settings.mailbox, settings.user, settings.auth,
        [this] { return FAccount.SecretSource(*FSettings, FSent); }, FTimings, this);
    // The server is taken from FSettings when the signal comes, so FSettings must stay set as long
    // as FIdle runs.
    connect(FIdle.get(), &TImapIdle::Dropped, this, [this](const TMailFailure& failure) {
        emit Dropped({TMailCheckResult::Failed(failure), FSettings->server});
    });
    connect(FIdle.get(), &TImapIdle::MailboxChanged, this, &TMailPush::MailboxChanged);
    connect(FIdle.get(), &TImapIdle::GaveUp, this, &TMailPush::GaveUp);
    FIdle->Start();
}

void TMailPush::Stop() {
    FSettings.reset();
    if (!FIdle) return;
    FIdle->Stop();
    // Stop may come from one of its own signals.
    FIdle.release()->deleteLater();
}

void TMailPush::GaveUp(const TMailFailure& failure) {
    // The account is told of the refused secret while FSettings still holds the login; Stop()
    // clears it.
    if (LoginRefused(failure) && !FSent.isEmpty()) FAccount.Refused(*FSettings, FSent);
    Stop();
}

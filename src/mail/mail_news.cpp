/*
 * Keeps at most one TImapNews running for the settings last followed and passes its signals on.
 * Follow replaces the connection when the mailbox or login differs, and Stop ends it. When the
 * connection gives up, a refused secret is reported to the account before everything is cleared.
 */
#include "mail/mail_news.h"

namespace {

// Whether both settings wait on the same mailbox with the same login.
bool SameMailbox(const TMailSettings& a, const TMailSettings& b) {
    // The interval, the tag and the like are left out: changing them keeps the connection.
    return a.server == b.server && a.user == b.user && a.auth == b.auth && a.mailbox == b.mailbox &&
           a.passwordCommand == b.passwordCommand;
}

}  // namespace

TMailNews::TMailNews(TMailAccount& account, const TImapNewsTimings& timings, QObject* parent)
    : QObject(parent), FAccount(account), FTimings(timings) {}

TMailNews::~TMailNews() = default;

void TMailNews::Follow(const TMailSettings& settings) {
    if (FSettings && SameMailbox(*FSettings, settings)) return;
    // The old connection ends before FSettings, which its callbacks read, is replaced.
    Stop();
    if (settings.server.protocol != TMailProtocol::Imap) return;
    FSettings = settings;
    FConnection = std::make_unique<TImapNews>(
        settings.server, settings.mailbox, settings.user, settings.auth,
        [this] { return FAccount.SecretSource(*FSettings, FSent); }, FTimings, this);
    connect(FConnection.get(), &TImapNews::Dropped, this, [this](const TMailFailure& failure) {
        emit Dropped({TMailCheckResult::Failed(failure), FSettings->server});
    });
    connect(FConnection.get(), &TImapNews::MailboxChanged, this, &TMailNews::MailboxChanged);
    connect(FConnection.get(), &TImapNews::GaveUp, this, &TMailNews::GaveUp);
    FConnection->Start();
}

void TMailNews::Stop() {
    FSettings.reset();
    if (!FConnection) return;
    FConnection->Stop();
    // Stop may come from one of its own signals.
    FConnection.release()->deleteLater();
}

void TMailNews::GaveUp(const TMailFailure& failure) {
    // Comes before Stop(), which empties FSettings. An empty FSent means there is no secret to
    // report.
    if (LoginRefused(failure) && !FSent.isEmpty()) FAccount.Refused(*FSettings, FSent);
    Stop();
}

/*
 * Runs a TImapSession in either of two ways: Start returns a session already under way, and
 * CheckMailbox gives that same Start to WaitForCheck and blocks until the result has come.
 */
#include "mail/imap_client.h"

#include "mail/imap_session.h"

TMailCheckResult TImapClient::CheckMailbox(const TMailServer& server, const QString& mailbox,
                                           const QString& user, TMailAuth auth,
                                           std::unique_ptr<TPasswordSource> password,
                                           int newestWanted) const {
    return WaitForCheck([&](TCheckDone done) {
        // Moves the password source out of the enclosing call's parameter, so this lambda can
        // serve one call only, which is all that WaitForCheck makes.
        return Start(server, mailbox, user, auth, std::move(password), newestWanted,
                     std::move(done));
    });
}

std::unique_ptr<TCheckRun> TImapClient::Start(const TMailServer& server, const QString& mailbox,
                                              const QString& user, TMailAuth auth,
                                              std::unique_ptr<TPasswordSource> password,
                                              int newestWanted, TCheckDone done) const {
    auto session = std::make_unique<TImapSession>(server, mailbox, user, auth, std::move(password),
                                                  FTimeouts, newestWanted);
    session->Start(std::move(done));
    return session;
}

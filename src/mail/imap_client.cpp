#include "mail/imap_client.h"

#include "mail/imap_session.h"

TMailCheckResult TImapClient::CheckMailbox(const TMailServer& server, const QString& mailbox,
                                           const QString& user, TMailAuth auth,
                                           std::unique_ptr<TPasswordSource> password,
                                           int newestWanted) const {
    TImapSession session(server, mailbox, user, auth, std::move(password), FTimeouts, newestWanted);
    return session.Run();
}

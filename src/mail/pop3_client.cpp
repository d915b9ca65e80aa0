#include "mail/pop3_client.h"

#include "mail/pop3_session.h"

TMailCheckResult TPop3Client::CheckMailbox(const TMailServer& server, const TMailLogin& login,
                                           TMailAuth auth) {
    return CheckMailbox(server, login.user, std::make_unique<TReadyPassword>(login.password), auth);
}

TMailCheckResult TPop3Client::CheckMailbox(const TMailServer& server, const QString& user,
                                           std::unique_ptr<TPasswordSource> password,
                                           TMailAuth auth, int newestWanted) {
    const QString maildrop = server.host + ':' + QString::number(server.port) + '\n' + user;
    if (maildrop != FLookedAtMaildrop) {
        FLookedAtMaildrop = maildrop;
        FLookedAt.clear();
    }
    TPop3Session session(server, user, auth, std::move(password), FTimeouts, newestWanted,
                         FLookedAt);
    TMailCheckResult result = session.Run();
    if (result.succeeded() && newestWanted > 0) FLookedAt = session.lookedAt();
    return result;
}

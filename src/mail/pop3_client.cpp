#include "mail/pop3_client.h"

#include "mail/pop3_session.h"

TMailCheckResult TPop3Client::CheckMailbox(const TMailServer& server, const TMailLogin& login,
                                           TMailAuth auth) const {
    return CheckMailbox(server, login.user, std::make_unique<TReadyPassword>(login.password), auth);
}

TMailCheckResult TPop3Client::CheckMailbox(const TMailServer& server, const QString& user,
                                           std::unique_ptr<TPasswordSource> password,
                                           TMailAuth auth, int newestWanted) const {
    TPop3Session session(server, user, auth, std::move(password), FTimeouts, newestWanted);
    return session.Run();
}

/*
 * Every check goes through Start, which builds a session for one run and gives it the unique ids
 * that earlier checks looked at. The two CheckMailbox calls only wrap it in a wait. The ids come
 * back from the session when it reports.
 */
#include "mail/pop3_client.h"

#include "mail/pop3_session.h"

TMailCheckResult TPop3Client::CheckMailbox(const TMailServer& server, const TMailLogin& login,
                                           TMailAuth auth) {
    return CheckMailbox(server, login.user, std::make_unique<TReadyPassword>(login.password), auth);
}

TMailCheckResult TPop3Client::CheckMailbox(const TMailServer& server, const QString& user,
                                           std::unique_ptr<TPasswordSource> password,
                                           TMailAuth auth, int newestWanted) {
    return WaitForCheck([&](TCheckDone done) {
        return Start(server, user, std::move(password), auth, newestWanted, std::move(done));
    });
}

std::unique_ptr<TCheckRun> TPop3Client::Start(const TMailServer& server, const QString& user,
                                              std::unique_ptr<TPasswordSource> password,
                                              TMailAuth auth, int newestWanted, TCheckDone done) {
    const QString maildrop = server.host + ':' + QString::number(server.port) + '\n' + user;
    // Unique ids mean something only within one maildrop, so another host, port or user starts
    // with an empty set.
    if (maildrop != FLookedAtMaildrop) {
        FLookedAtMaildrop = maildrop;
        FLookedAt.clear();
    }
    auto session = std::make_unique<TPop3Session>(server, user, auth, std::move(password),
                                                  FTimeouts, newestWanted, FLookedAt);
    const TPop3Session* run = session.get();
    session->Start(
        [this, run, newestWanted, done = std::move(done)](const TMailCheckResult& found) {
            // The ids are stored before done runs, so a check started from done already passes
            // over them. A failed check stores none, and its messages still count as new next
            // time.
            if (found.succeeded() && newestWanted > 0) FLookedAt = run->lookedAt();
            done(found);
        });
    return session;
}

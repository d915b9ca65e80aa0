#include "mail/pop3_client.h"

#include "mail/pop3_session.h"

TMailCheckResult TPop3Client::CheckMailbox(const TPop3Server& server,
                                           const TPop3Login& login) const {
    TPop3Session session(server, login, FTimeouts);
    return session.Run();
}

/*
 * Maps the protocol and the kind of secret to one limit.
 */
#include "mail/secret_limits.h"

#include "mail/pop3_command.h"
#include "mail/sasl.h"

qsizetype MaxSecretLength(TMailProtocol protocol, TMailAuth auth) {
    switch (protocol) {
        case TMailProtocol::Pop3:
            return auth == TMailAuth::OAuth2 ? MaxAccessTokenLength : MaxPasswordLength;
        case TMailProtocol::Imap:
            return MaxImapSecretLength;
    }
    // Reached only by a value that matches neither case.
    return MaxPasswordLength;
}

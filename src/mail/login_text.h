// What a user name and a secret must be to go into a command line, and what a server says back
// about the login: its text with the secret masked, the cause its refusal's response code gives.
// For POP3 and IMAP alike.
#pragma once

#include "mail/mail_check_result.h"
#include "mail/mail_server.h"

#include <QByteArrayList>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// Whether a text would end a command line early and start another one.
bool BreaksLine(const QString& text);

// Why the user name cannot be sent; empty when it can. With a token, ^A separates the fields of
// the SASL message the name goes into.
QString UserProblem(const QString& user, TMailAuth auth);

// Why the secret (the password, or with OAuth2 the access token) cannot be sent in a command of
// at most maxOctets of it; empty when it can.
QString SecretProblem(const QString& secret, TMailAuth auth, qsizetype maxOctets);

// What a server sent back, made safe to show: a server may echo what it was sent, so the secret,
// its base64 and the base64 of the SASL message that carried it (saslMessage, empty for none)
// stand as "(password)" or, with a token, "(token)"; no control characters (ShownText). secret:
// empty when none was sent.
QString MaskedServerText(QByteArrayView text, TMailAuth auth, const QString& secret,
                         QByteArrayView saslMessage);

// The response codes (names without brackets, in upper case) by which one protocol's servers
// say why they refused a login.
struct TLoginRefusalCodes {
    // The password or token is wrong.
    QByteArrayList wrongSecret;
    // The server cannot log anyone in for now.
    QByteArrayList busy;
};

// The cause of a refused login by its response code (in any case; empty when the server gave
// none): Refused, which refuses the secret, for none or one of codes.wrongSecret; ServerBusy for
// codes.busy; AccountRefused for any other, which blames neither the secret nor the moment.
TMailFailureCause LoginRefusalCause(QByteArrayView code, const TLoginRefusalCodes& codes);

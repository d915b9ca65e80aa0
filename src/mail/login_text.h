// What a user name and a secret must be to go into a command line, for POP3 and IMAP alike.
#pragma once

#include "mail/mail_server.h"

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

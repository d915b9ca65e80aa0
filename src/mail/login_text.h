// What a user name and a secret must be to go into a command line, for POP3 and IMAP alike.
#pragma once

#include <QString>
#include <QtGlobal>

// Whether a text would end a command line early and start another one.
bool BreaksLine(const QString& text);

// Why the user name cannot be sent; empty when it can.
QString UserProblem(const QString& user);

// Why the secret, called noun ("password", "access token"), cannot be sent in a command of
// at most maxOctets of it; empty when it can.
QString SecretProblem(const QString& secret, const QString& noun, qsizetype maxOctets);

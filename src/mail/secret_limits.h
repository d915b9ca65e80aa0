// How long a secret (a password, or an OAuth2 access token) a login may send, in octets, by
// protocol and by what the secret is: the one rule both the password command, which stops
// reading there, and the sessions, which refuse a longer one, go by.
#pragma once

#include "mail/mail_server.h"

#include <QtGlobal>

// IMAP's limit, for a password and a token alike: far above real ones (an OAuth2 token has a
// few kilobytes), far below what a server takes in one command line.
inline constexpr qsizetype MaxImapSecretLength = 8192;

// POP3: a password as PASS's command line takes it (MaxPasswordLength), a token as AUTH sends it
// (MaxAccessTokenLength); IMAP: MaxImapSecretLength.
qsizetype MaxSecretLength(TMailProtocol protocol, TMailAuth auth);

// The SASL messages of a login (RFC 4422), as octets before their base64: PLAIN with a password
// (RFC 4616), OAUTHBEARER (RFC 7628) and Google's and Microsoft's XOAUTH2 with an access token,
// and the reason in a server's challenge when it refuses a token. Pure functions.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

// The mechanisms of the table in sasl.cpp, one row each.
enum class TSaslMechanism { Plain, OAuthBearer, XOAuth2 };

// The longest access token, in octets, the client sends: room for the largest that the big
// providers issue (Microsoft's run to a few kilobytes), yet bounded for a helper that prints on.
inline constexpr qsizetype MaxAccessTokenLength = 8192;

// Its name as a server lists it, e.g. "OAUTHBEARER".
QByteArray SaslMechanismName(TSaslMechanism mechanism);

// The token mechanism to use among those the server lists (in any case), in the table's order:
// OAUTHBEARER, the standard one, before XOAUTH2; none when it lists none of them.
std::optional<TSaslMechanism> ChooseTokenMechanism(const QStringList& offered);

// The token mechanisms in that order, for a failure that none is offered: "OAUTHBEARER or
// XOAUTH2".
QString TokenMechanisms();

// Whether the mechanism carries an OAuth2 access token (else a password).
bool CarriesToken(TSaslMechanism mechanism);

// The client's first (and only) message: "\0user\0password" for PLAIN, the GS2 header and the
// bearer token for OAUTHBEARER, "user=...^Aauth=Bearer ...^A^A" for XOAUTH2.
QByteArray SaslInitialResponse(TSaslMechanism mechanism, const QString& user,
                               const QString& secret);

// What the client answers to a token mechanism's error challenge so that the server ends the
// exchange with its failure: ^A for OAUTHBEARER (RFC 7628 3.2.3), nothing for XOAUTH2; a password
// mechanism cancels instead (SaslCancel).
QByteArray SaslErrorAcknowledgement(TSaslMechanism mechanism);

// The line that cancels an exchange, in POP3 (RFC 5034) and IMAP (RFC 9051) alike.
inline constexpr char SaslCancel[] = "*";

// The reason in a refused token's challenge, given base64 as the server sends it: the JSON
// object's "status", with its "scope" when there is one, e.g. "invalid_token (scope
// https://mail.google.com/)". The decoded text itself when it is not such an object; empty when
// the challenge is not base64. As the server sent it: it is masked and cleaned with the rest of
// the server's text (TLoginEngine::ServerText).
QString TokenRefusalReason(QByteArrayView base64Challenge);

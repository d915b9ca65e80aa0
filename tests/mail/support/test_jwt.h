// JSON Web Tokens (RFC 7519) as an OAuth2 issuer that signs with a shared key gives them: an
// access token a test's server can check without asking anyone.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

#include <chrono>

// The claims a server checks: the user ("sub"), and a validity from issuedAt ("iat", "nbf")
// until expiresAt ("exp"), in seconds since the epoch. The rest fills the token to the size
// real providers' tokens have, so that it does not fit a POP3 command line.
QJsonObject TokenClaims(const QString& user, std::chrono::seconds issuedAt,
                        std::chrono::seconds expiresAt);

// The compact form header.claims.signature, signed with HMAC-SHA256 over key.
QByteArray SignedJwt(const QJsonObject& claims, QByteArrayView key);

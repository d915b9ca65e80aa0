/*
 * Builds the claims and turns them into a token: header and claims become compact JSON in unpadded
 * base64url, joined by a dot, and the HMAC of that text is appended in the same encoding.
 */
#include "test_jwt.h"

#include <QJsonDocument>
#include <QMessageAuthenticationCode>

namespace {

constexpr auto Base64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray Encoded(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64(Base64Url);
}

}  // namespace

QJsonObject TokenClaims(const QString& user, std::chrono::seconds issuedAt,
                        std::chrono::seconds expiresAt) {
    return {
        {"sub", user},
        {"iat", qint64(issuedAt.count())},
        {"nbf", qint64(issuedAt.count())},
        {"exp", qint64(expiresAt.count())},
        {"scope", "openid email offline_access pop3 imap"},
        {"jti", QString(96, 'j')},
    };
}

QByteArray SignedJwt(const QJsonObject& claims, QByteArrayView key) {
    const QByteArray signedPart =
        Encoded({{"alg", "HS256"}, {"typ", "JWT"}}) + '.' + Encoded(claims);
    // The hash covers the encoded text, dot included, exactly as sent, since a checker recomputes
    // it from those bytes.
    const QByteArray signature =
        QMessageAuthenticationCode::hash(signedPart, key.toByteArray(), QCryptographicHash::Sha256);
    return signedPart + '.' + signature.toBase64(Base64Url);
}

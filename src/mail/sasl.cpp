#include "mail/sasl.h"

#include "mail/core/shown_text.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Separates the key-value pairs of OAUTHBEARER and XOAUTH2.
constexpr char Separator = '\x01';

QByteArray BearerField(const QString& token) {
    return "auth=Bearer " + token.toUtf8() + Separator + Separator;
}

}  // namespace

QByteArray SaslMechanismName(TSaslMechanism mechanism) {
    switch (mechanism) {
        case TSaslMechanism::Plain:
            return "PLAIN";
        case TSaslMechanism::OAuthBearer:
            return "OAUTHBEARER";
        case TSaslMechanism::XOAuth2:
            return "XOAUTH2";
    }
    return {};
}

std::optional<TSaslMechanism> ChooseTokenMechanism(const QStringList& offered) {
    for (const TSaslMechanism mechanism : {TSaslMechanism::OAuthBearer, TSaslMechanism::XOAuth2}) {
        if (offered.contains(QString::fromLatin1(SaslMechanismName(mechanism)),
                             Qt::CaseInsensitive)) {
            return mechanism;
        }
    }
    return std::nullopt;
}

QByteArray SaslInitialResponse(TSaslMechanism mechanism, const QString& user,
                               const QString& secret) {
    switch (mechanism) {
        case TSaslMechanism::Plain:
            return '\0' + user.toUtf8() + '\0' + secret.toUtf8();
        case TSaslMechanism::OAuthBearer: {
            // GS2 header: no channel binding, the authorization identity; "," and "=" in it
            // are escaped as RFC 5801 asks.
            QByteArray identity = user.toUtf8();
            identity.replace("=", "=3D").replace(",", "=2C");
            return "n,a=" + identity + "," + Separator + BearerField(secret);
        }
        case TSaslMechanism::XOAuth2:
            return "user=" + user.toUtf8() + Separator + BearerField(secret);
    }
    return {};
}

QByteArray SaslErrorAcknowledgement(TSaslMechanism mechanism) {
    return mechanism == TSaslMechanism::OAuthBearer ? QByteArray(1, Separator) : QByteArray();
}

QString ChallengeAfterEnd(TSaslMechanism mechanism) {
    return mechanism == TSaslMechanism::Plain ? "a second challenge, after the login was cancelled"
                                              : "a second challenge, after the token's refusal";
}

QString TokenRefusalReason(QByteArrayView base64Challenge) {
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        base64Challenge.toByteArray(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return {};
    const QJsonDocument document = QJsonDocument::fromJson(*decoded);
    if (!document.isObject() || !document.object().value("status").isString())
        return ShownText(QString::fromUtf8(*decoded));
    const QJsonObject error = document.object();
    QString reason = error.value("status").toString();
    if (const QString scope = error.value("scope").toString(); !scope.isEmpty())
        reason += " (scope " + scope + ")";
    return ShownText(reason);
}

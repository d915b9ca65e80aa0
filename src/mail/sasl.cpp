#include "mail/sasl.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <iterator>

namespace {

// Separates the key-value pairs of OAUTHBEARER and XOAUTH2.
constexpr char Separator = '\x01';

// The first separator ends the field and the second the whole message, so this field has to come
// last.
QByteArray BearerField(const QString& token) {
    return "auth=Bearer " + token.toUtf8() + Separator + Separator;
}

// The client's first messages, as octets before their base64.

QByteArray PlainMessage(const QString& user, const QString& password) {
    return '\0' + user.toUtf8() + '\0' + password.toUtf8();
}

QByteArray OAuthBearerMessage(const QString& user, const QString& token) {
    // GS2 header: no channel binding, the authorization identity; "," and "=" in it are escaped
    // as RFC 5801 asks.
    QByteArray identity = user.toUtf8();
    identity.replace("=", "=3D").replace(",", "=2C");
    return "n,a=" + identity + "," + Separator + BearerField(token);
}

QByteArray XOAuth2Message(const QString& user, const QString& token) {
    return "user=" + user.toUtf8() + Separator + BearerField(token);
}

struct TSaslRow {
    TSaslMechanism mechanism;
    // As a server lists it.
    const char* name;
    QByteArray (*initialResponse)(const QString& user, const QString& secret);
    // Whether the secret is an OAuth2 access token; the token rows are chosen in this order.
    bool token;
    // The answer to a token's error challenge (SaslErrorAcknowledgement).
    QByteArrayView errorAcknowledgement;
};

// Every mechanism the client speaks. A mechanism added later (SCRAM-SHA-256, say) is one row
// here, its value in TSaslMechanism, and its message code beside the makers above; the framing
// of its messages stays the protocol's (TLoginEngine's callers). One that answers a challenge
// with a second message, as SCRAM does, adds that answer to its row for
// TLoginEngine::SaslChallenge, which today takes any challenge after the response for a refusal.
constexpr TSaslRow Mechanisms[] = {
    {TSaslMechanism::Plain, "PLAIN", PlainMessage, false, ""},
    {TSaslMechanism::OAuthBearer, "OAUTHBEARER", OAuthBearerMessage, true,
     QByteArrayView(&Separator, 1)},
    {TSaslMechanism::XOAuth2, "XOAUTH2", XOAuth2Message, true, ""},
};

const TSaslRow& Row(TSaslMechanism mechanism) {
    return *std::find_if(std::cbegin(Mechanisms), std::cend(Mechanisms),
                         [mechanism](const TSaslRow& row) { return row.mechanism == mechanism; });
}

}  // namespace

QByteArray SaslMechanismName(TSaslMechanism mechanism) {
    return Row(mechanism).name;
}

bool CarriesToken(TSaslMechanism mechanism) {
    return Row(mechanism).token;
}

std::optional<TSaslMechanism> ChooseTokenMechanism(const QStringList& offered) {
    for (const TSaslRow& row : Mechanisms) {
        if (row.token && offered.contains(QString::fromLatin1(row.name), Qt::CaseInsensitive)) {
            return row.mechanism;
        }
    }
    return std::nullopt;
}

QString TokenMechanisms() {
    QStringList names;
    for (const TSaslRow& row : Mechanisms) {
        if (row.token) names << QString::fromLatin1(row.name);
    }
    //: Joins the mechanisms a server lacks, as in "the server does not offer OAUTHBEARER or
    //: XOAUTH2".
    return names.join(QCoreApplication::translate("Sasl", " or "));
}

QByteArray SaslInitialResponse(TSaslMechanism mechanism, const QString& user,
                               const QString& secret) {
    return Row(mechanism).initialResponse(user, secret);
}

QByteArray SaslErrorAcknowledgement(TSaslMechanism mechanism) {
    return Row(mechanism).errorAcknowledgement.toByteArray();
}

QString TokenRefusalReason(QByteArrayView base64Challenge) {
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        base64Challenge.toByteArray(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return {};
    const QJsonDocument document = QJsonDocument::fromJson(*decoded);
    if (!document.isObject() || !document.object().value("status").isString())
        return QString::fromUtf8(*decoded);
    const QJsonObject error = document.object();
    QString reason = error.value("status").toString();
    if (const QString scope = error.value("scope").toString(); !scope.isEmpty())
        reason = QCoreApplication::translate("Sasl", "%1 (scope %2)").arg(reason, scope);
    return reason;
}

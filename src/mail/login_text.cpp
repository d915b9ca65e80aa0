/*
 * Guards both directions of a login: what goes out is tested before it is sent, what comes back is
 * masked before it is shown, and a refusal's code is turned into a cause. The tests return the
 * first problem found as translated text, an empty string meaning none. No state is kept between
 * calls.
 */
#include "mail/login_text.h"

#include "mail/core/shown_text.h"

#include <QCoreApplication>

#include <algorithm>

bool BreaksLine(const QString& text) {
    // CR and LF are tested apart, so that a lone one counts as well as the pair.
    return text.contains('\r') || text.contains('\n') || text.contains(QChar(0));
}

namespace {

bool BreaksSaslFields(const QString& text, TMailAuth auth) {
    // A password may hold ^A: the octet matters only where it separates a token message's fields.
    return auth == TMailAuth::OAuth2 && text.contains(QChar(1));
}

}  // namespace

QString UserProblem(const QString& user, TMailAuth auth) {
    if (user.isEmpty()) return QCoreApplication::translate("LoginText", "the user name is empty");
    if (BreaksLine(user)) {
        return QCoreApplication::translate("LoginText",
                                           "the user name holds a line break or a NUL");
    }
    if (BreaksSaslFields(user, auth))
        return QCoreApplication::translate("LoginText", "the user name holds a ^A");
    return {};
}

namespace {

// A sentence on the secret: one for a password, one for an access token, each translated whole.
QString SaidOfSecret(TMailAuth auth, const char* ofPassword, const char* ofToken) {
    // QT_TRANSLATE_NOOP only marks the callers' texts for extraction; the lookup happens here, so
    // their context must match this "LoginText".
    return QCoreApplication::translate("LoginText",
                                       auth == TMailAuth::OAuth2 ? ofToken : ofPassword);
}

}  // namespace

QString SecretProblem(const QString& secret, TMailAuth auth, qsizetype maxOctets) {
    if (BreaksLine(secret)) {
        return SaidOfSecret(
            auth, QT_TRANSLATE_NOOP("LoginText", "the password holds a line break or a NUL"),
            QT_TRANSLATE_NOOP("LoginText", "the access token holds a line break or a NUL"));
    }
    if (BreaksSaslFields(secret, auth)) {
        return SaidOfSecret(auth, QT_TRANSLATE_NOOP("LoginText", "the password holds a ^A"),
                            QT_TRANSLATE_NOOP("LoginText", "the access token holds a ^A"));
    }
    // The limit is in octets of UTF-8, not characters: "é" takes two.
    if (secret.toUtf8().size() > maxOctets) {
        return SaidOfSecret(
                   auth, QT_TRANSLATE_NOOP("LoginText", "the password is longer than %1 octets"),
                   QT_TRANSLATE_NOOP("LoginText", "the access token is longer than %1 octets"))
            .arg(QString::number(maxOctets));
    }
    return {};
}

namespace {

const char PasswordMark[] = "(password)";
const char TokenMark[] = "(token)";

bool Names(const QByteArrayList& codes, QByteArrayView code) {
    return std::any_of(codes.cbegin(), codes.cend(), [code](const QByteArray& named) {
        return code.compare(named, Qt::CaseInsensitive) == 0;
    });
}

}  // namespace

QString MaskedServerText(QByteArrayView text, TMailAuth auth, const QString& secret,
                         QByteArrayView saslMessage) {
    QByteArray bytes = text.toByteArray();
    const char* mark = auth == TMailAuth::OAuth2 ? TokenMark : PasswordMark;
    const QByteArray raw = secret.toUtf8();
    // The longest first, so that no shorter one cuts it in two before it is found.
    for (const QByteArray& sent : {saslMessage.toByteArray(), raw.toBase64(), raw}) {
        // An empty value would match at every position, so it is passed over.
        if (!sent.isEmpty()) bytes.replace(sent, mark);
    }
    return ShownText(QString::fromUtf8(bytes));
}

TMailFailureCause LoginRefusalCause(QByteArrayView code, const TLoginRefusalCodes& codes) {
    // Tested before the busy codes, so a code in both lists blames the secret.
    if (code.isEmpty() || Names(codes.wrongSecret, code)) return TMailFailureCause::Refused;
    if (Names(codes.busy, code)) return TMailFailureCause::ServerBusy;
    return TMailFailureCause::AccountRefused;
}

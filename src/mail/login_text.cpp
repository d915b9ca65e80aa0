#include "mail/login_text.h"

#include "mail/core/shown_text.h"

#include <algorithm>

bool BreaksLine(const QString& text) {
    return text.contains('\r') || text.contains('\n') || text.contains(QChar(0));
}

namespace {

bool BreaksSaslFields(const QString& text, TMailAuth auth) {
    return auth == TMailAuth::OAuth2 && text.contains(QChar(1));
}

}  // namespace

QString UserProblem(const QString& user, TMailAuth auth) {
    if (user.isEmpty()) return "the user name is empty";
    if (BreaksLine(user)) return "the user name holds a line break or a NUL";
    if (BreaksSaslFields(user, auth)) return "the user name holds a ^A";
    return {};
}

QString SecretProblem(const QString& secret, TMailAuth auth, qsizetype maxOctets) {
    const QString noun = auth == TMailAuth::OAuth2 ? "access token" : "password";
    if (BreaksLine(secret)) return "the " + noun + " holds a line break or a NUL";
    if (BreaksSaslFields(secret, auth)) return "the " + noun + " holds a ^A";
    if (secret.toUtf8().size() > maxOctets) {
        return "the " + noun + " is longer than " + QString::number(maxOctets) + " octets";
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
        if (!sent.isEmpty()) bytes.replace(sent, mark);
    }
    return ShownText(QString::fromUtf8(bytes));
}

TMailFailureCause LoginRefusalCause(QByteArrayView code, const TLoginRefusalCodes& codes) {
    if (code.isEmpty() || Names(codes.wrongSecret, code)) return TMailFailureCause::Refused;
    if (Names(codes.busy, code)) return TMailFailureCause::ServerBusy;
    return TMailFailureCause::AccountRefused;
}

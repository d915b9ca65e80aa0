/*
 * Checks user names and secrets before they go into a command line, answering with a reason or an
 * empty string; the reasons never quote the text, so a secret cannot reach a message through them.
 */
#include "mail/login_text.h"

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
    // Measured in UTF-8, not in characters: "é" counts as two octets.
    if (secret.toUtf8().size() > maxOctets) {
        return "the " + noun + " is longer than " + QString::number(maxOctets) + " octets";
    }
    return {};
}

#include "mail/login_text.h"

bool BreaksLine(const QString& text) {
    return text.contains('\r') || text.contains('\n') || text.contains(QChar(0));
}

QString UserProblem(const QString& user) {
    if (user.isEmpty()) return "the user name is empty";
    if (BreaksLine(user)) return "the user name holds a line break or a NUL";
    return {};
}

QString SecretProblem(const QString& secret, const QString& noun, qsizetype maxOctets) {
    if (BreaksLine(secret)) return "the " + noun + " holds a line break or a NUL";
    if (secret.toUtf8().size() > maxOctets) {
        return "the " + noun + " is longer than " + QString::number(maxOctets) + " octets";
    }
    return {};
}

/*
 * Scans the raw bytes of an INI file line by line for signs that QSettings would act on silently,
 * and words the first hit as an error. The commas are looked for in the parsed settings instead,
 * since QSettings shows that split in the value's type. Keys travel as "group/key" and are turned
 * into the file's own notation only for the messages.
 */
#include "settings_file/ini_rules.h"

#include <QCoreApplication>

namespace {

// The first key in groups whose unquoted value holds sign.
QString KeyWithUnquoted(char sign, const QByteArray& content, const QStringList& groups) {
    QString group;
    for (const QByteArray& rawLine : content.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            group = QString::fromUtf8(line.mid(1, line.indexOf(']') - 1));
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // An equals sign at 0 leaves no key name, and a line that starts with ';' is a comment, so
        // neither can hold a value to check.
        if (!groups.contains(group) || equals <= 0 || line.startsWith(';')) continue;
        const QByteArray value = line.mid(equals + 1).trimmed();
        // Only the first character decides whether a value counts as quoted: "a;b" in double
        // quotes passes, a bare a;b is reported.
        if (!value.startsWith('"') && value.contains(sign)) {
            const QString key = QString::fromUtf8(line.left(equals).trimmed());
            return IniKeyName(group.isEmpty() ? key : group + "/" + key);
        }
    }
    return {};
}

}  // namespace

QString IniKeyName(const QString& key) {
    const qsizetype slash = key.indexOf('/');
    return slash < 0 ? key : "[" + key.left(slash) + "] " + key.mid(slash + 1);
}

QString IniKeyGroup(const QString& key) {
    const qsizetype slash = key.indexOf('/');
    return slash < 0 ? QString() : key.left(slash);
}

QString IniKeyInGroup(const QString& key) {
    // Without a slash indexOf gives -1, so mid starts at 0 and returns the whole key.
    return key.mid(key.indexOf('/') + 1);
}

QString UnquotedSignProblem(const QByteArray& content, const QStringList& groups) {
    if (const QString key = KeyWithUnquoted(';', content, groups); !key.isEmpty())
        return QCoreApplication::translate(
                   "IniRules",
                   "%1 holds a ';', which starts a comment: put the whole value in double quotes")
            .arg(key);
    if (const QString key = KeyWithUnquoted('"', content, groups); !key.isEmpty()) {
        return QCoreApplication::translate(
                   "IniRules",
                   "%1 holds a '\"', which would be dropped: put the whole value in double quotes, "
                   "each '\"' in it written as \\\"")
            .arg(key);
    }
    return {};
}

QString SplitValueProblem(const QSettings& ini, const QString& key) {
    if (ini.value(key).typeId() != QMetaType::QStringList) return {};
    return QCoreApplication::translate(
               "IniRules", "%1 holds a ',', which splits it: put the whole value in double quotes")
        .arg(IniKeyName(key));
}

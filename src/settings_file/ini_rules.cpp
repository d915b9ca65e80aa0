/*
 * Finds the values that QSettings would cut short or split. ParseSettingsIni scans the raw bytes
 * for an unquoted ';' before QSettings parses them, because the tail is gone afterwards, and only
 * then makes the private copy. SplitValueProblem works on the parsed result instead, where a split
 * value shows as a list.
 */
#include "settings_file/ini_rules.h"

namespace {

QString KeyWithSemicolon(const QByteArray& content, const QStringList& groups) {
    QString group;
    for (const QByteArray& rawLine : content.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            group = QString::fromUtf8(line.mid(1, line.indexOf(']') - 1));
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // Skips groups the caller did not ask for, comment lines, and lines with no '=' or nothing
        // before it.
        if (!groups.contains(group) || equals <= 0 || line.startsWith(';')) continue;
        const QByteArray value = line.mid(equals + 1).trimmed();
        // host=a;b is reported and host="a;b" passes: only the value's first character is tested
        // for a quote.
        if (!value.startsWith('"') && value.contains(';')) {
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

std::unique_ptr<TIniCopy> ParseSettingsIni(const QByteArray& bytes, const QStringList& groups,
                                           QString& error) {
    if (const QString key = KeyWithSemicolon(bytes, groups); !key.isEmpty()) {
        error = key + " holds a ';', which starts a comment: put the whole value in double quotes";
        return nullptr;
    }
    auto copy = std::make_unique<TIniCopy>(bytes);
    if (!copy->error().isEmpty()) {
        error = copy->error();
        return nullptr;
    }
    // The file is parsed on first use, and only then is its status known.
    copy->ini().allKeys();
    if (copy->ini().status() != QSettings::NoError) {
        error = "is not an INI file";
        return nullptr;
    }
    return copy;
}

QString SplitValueProblem(const QSettings& ini, const QString& key) {
    // An unquoted a,b arrives as a list of two strings; a quoted "a,b" or a missing key is no list
    // and passes.
    if (ini.value(key).typeId() != QMetaType::QStringList) return {};
    return IniKeyName(key) + " holds a ',', which splits it: put the whole value in double quotes";
}

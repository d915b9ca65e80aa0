/*
 * Loads a settings file into an INI copy, checks it, and serves reads and edits from that copy
 * until Write puts it back on disk. Register, PassOver and ReportTheRest have to come before Read
 * or ReadOrCreate, because Load runs its checks against the groups known by then. Both of those go
 * through Load, which leaves FCopy set when it succeeds. The later calls test FCopy first, so
 * without a copy text gives the fallback and Set and Remove do nothing.
 */
#include "settings_file/settings_reader.h"

#include "settings_file/ini_rules.h"
#include "settings_file/settings_file.h"

#include <QCoreApplication>
#include <QSettings>

#include <algorithm>
#include <utility>

TSettingsReader::TSettingsReader(QString path) : FPath(std::move(path)) {}

void TSettingsReader::Register(TSettingsGroup group) {
    FGroups.append(std::move(group));
}

void TSettingsReader::PassOver(const QString& group) {
    FPassedOver.append(group);
}

void TSettingsReader::ReportTheRest() {
    FReportsTheRest = true;
}

bool TSettingsReader::Read() {
    return Load(std::nullopt);
}

bool TSettingsReader::ReadOrCreate(const QByteArray& fresh) {
    return Load(fresh);
}

bool TSettingsReader::Load(const std::optional<QByteArray>& fresh) {
    TFileRead file = ReadSettingsFile(FPath);
    if (file.error == TFileError::Missing) {
        // Clears the Missing error, so the ok() test below passes and an absent file goes on as
        // empty bytes.
        file = TFileRead{};
        if (fresh) {
            if (const QString error = WriteSettingsFile(FPath, *fresh); !error.isEmpty())
                return Unusable(
                    QCoreApplication::translate("TSettingsReader", "cannot be created: %1")
                        .arg(error),
                    error);
            // What was just written, in a folder found private while writing.
            file.bytes = *fresh;
            FCreated = true;
        }
    }
    if (!file.ok())
        return Unusable(QCoreApplication::translate("TSettingsReader", "cannot be read: %1")
                            .arg(file.errorString),
                        file.errorString);
    FCopy = std::make_unique<TIniCopy>(file.bytes);
    if (!FCopy->error().isEmpty()) {
        const QString why = FCopy->error();
        FCopy.reset();
        return Unusable(why, why);
    }
    // FProblems keeps only the first problem, so the order here is a precedence: an unquoted sign
    // hides a format error, which hides an unknown key. None of them makes Load fail; callers see
    // them through problems() or error().
    FProblems.note(UnquotedSignProblem(file.bytes, CheckedGroups()));
    // The file is parsed on first use, and only then is its status known.
    FCopy->ini().allKeys();
    if (FCopy->ini().status() != QSettings::NoError)
        FProblems.note(QCoreApplication::translate("TSettingsReader", "is not an INI file"));
    FProblems.note(UnknownKey());
    return true;
}

// The two texts differ by prefix: error() gets "cannot be read: X" while unusable() gets the bare
// X, which Write also returns when there is no copy.
bool TSettingsReader::Unusable(const QString& problem, const QString& why) {
    FProblems.note(problem);
    FUnusable = why;
    return false;
}

QStringList TSettingsReader::CheckedGroups() const {
    QStringList names;
    for (const TSettingsGroup& group : FGroups) names.append(group.name);
    // "" stands for the keys before any group.
    if (FReportsTheRest) names.append(QString());
    return names;
}

// Needs FCopy set, and stops at the first unknown key. With only pop3 registered, holding host,
// "pop3/usr" is reported at once, but "other/x" only when FReportsTheRest is set.
QString TSettingsReader::UnknownKey() const {
    for (const QString& key : FCopy->ini().allKeys()) {
        const QString group = IniKeyGroup(key);
        if (FPassedOver.contains(group)) continue;
        const auto owner =
            std::find_if(FGroups.cbegin(), FGroups.cend(),
                         [&group](const TSettingsGroup& own) { return own.name == group; });
        const bool known = owner != FGroups.cend() && owner->holds(IniKeyInGroup(key));
        if (!known && (owner != FGroups.cend() || FReportsTheRest))
            return QCoreApplication::translate("TSettingsReader", "unknown key %1")
                .arg(IniKeyName(key));
    }
    return {};
}

void TSettingsReader::CheckSplitValues(const QString& group) {
    if (!FCopy) return;
    for (const QString& key : FCopy->ini().allKeys()) {
        if (IniKeyGroup(key) == group) FProblems.note(SplitValueProblem(FCopy->ini(), key));
    }
}

QString TSettingsReader::text(const QString& group, const TSettingsKey& key) const {
    if (!FCopy) return key.fallback;
    const QVariant value = FCopy->ini().value(SettingsKeyPath(group, key), key.fallback);
    // QSettings hands back an unquoted "a,b" as the list {"a", "b"}, and toString() on a list of
    // several items gives an empty string, so the items are joined again.
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(',')
                                                    : value.toString();
}

QString TSettingsReader::error() const {
    return FProblems.ok() ? QString() : FPath + ": " + FProblems.first();
}

bool TSettingsReader::holds(const QString& group) const {
    if (!FCopy) return false;
    const QStringList groups = FCopy->ini().childGroups();
    return groups.contains(group);
}

void TSettingsReader::Remove(const QString& group) {
    if (FCopy) FCopy->ini().remove(group);
}

void TSettingsReader::Set(const QString& group, const TSettingsKey& key, const QString& text) {
    if (FCopy) FCopy->ini().setValue(SettingsKeyPath(group, key), text);
}

QString TSettingsReader::Write() {
    if (!FCopy) return FUnusable;
    // The bytes are taken before error() and status() are looked at, so a failure met while
    // producing them returns before the real file is written.
    const QByteArray bytes = FCopy->bytes();
    if (!FCopy->error().isEmpty()) return FCopy->error();
    switch (FCopy->ini().status()) {
        case QSettings::NoError:
            break;
        case QSettings::FormatError:
            return QCoreApplication::translate("TSettingsReader", "it is not an INI file");
        case QSettings::AccessError:
            return QCoreApplication::translate("TSettingsReader",
                                               "its private copy cannot be written");
    }
    return WriteSettingsFile(FPath, bytes);
}

// Fallbacks go out exactly as the table has them, with no quoting, so each must already be valid
// INI text. Group a with x=1 and group b with y=2 give "[a]", "x=1", an empty line, "[b]", "y=2".
QByteArray FreshSettingsFile(const QList<TSettingsGroup>& groups) {
    QByteArray lines;
    for (const TSettingsGroup& group : groups) {
        lines += (lines.isEmpty() ? "[" : "\n[") + group.name.toUtf8() + "]\n";
        for (const TSettingsKey& key : group.keys)
            lines += QByteArray(key.name) + "=" + QByteArray(key.fallback) + "\n";
    }
    return lines;
}

// The one reader of ftlcd.conf. Each of its readers (the mail settings, the [watch] keys read at
// start, the display settings) registers the groups it owns with their tables of keys, names
// the groups other readers own, and reads its values through it; the file's checks, the INI
// slips refused by key and the unknown keys are found here, for all of them alike. The settings
// dialog writes its values back through it too, keeping the groups that are not its own.
#pragma once

#include "settings_file/ini_copy.h"
#include "settings_file/settings_key.h"
#include "settings_file/settings_problems.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class TSettingsReader {
  public:
    explicit TSettingsReader(QString path);

    // A group this reader owns: a key in it that its table lacks is unknown, and an unquoted
    // ';' in one of its values is refused.
    void Register(TSettingsGroup group);
    // A group another reader owns, left alone.
    void PassOver(const QString& group);
    // Also unknown: a key in a group neither registered nor passed over, and a key before any
    // group, where an unquoted ';' is refused too.
    void ReportTheRest();

    // Reads the file as ReadSettingsFile reads it; a missing one reads as empty. False when its
    // values cannot be looked at, error() then saying why; a problem found in them is kept in
    // problems(), and the values can still be looked at.
    bool Read();
    // As Read, but a missing file is made first, holding fresh (FreshSettingsFile).
    bool ReadOrCreate(const QByteArray& fresh);
    // Whether ReadOrCreate made the file.
    bool created() const { return FCreated; }

    // Keeps a problem for each value in group that QSettings split at its unquoted commas.
    void CheckSplitValues(const QString& group);

    // The key's value in group as the file holds it, a value QSettings split at its commas
    // whole again; the key's fallback when it is left out.
    QString text(const QString& group, const TSettingsKey& key) const;

    TSettingsProblems& problems() { return FProblems; }
    // Empty, or the first problem after the file's path: "/x/ftlcd.conf: unknown key [pop3] usr".
    QString error() const;
    // After a Read that failed: why, as it follows "cannot be written: ".
    const QString& unusable() const { return FUnusable; }

    // Whether the file holds any key in group.
    bool holds(const QString& group) const;

    // Puts text as group's key, for Write to write.
    void Set(const QString& group, const TSettingsKey& key, const QString& text);
    // Takes group and all its keys out, for Write to write.
    void Remove(const QString& group);
    // Puts the file back with what Set put in it and every other key as it was, as
    // WriteSettingsFile puts a file; empty when written, otherwise why not.
    QString Write();

  private:
    bool Load(const std::optional<QByteArray>& fresh);
    bool Unusable(const QString& problem, const QString& why);
    QStringList CheckedGroups() const;
    QString UnknownKey() const;

    QString FPath;
    QList<TSettingsGroup> FGroups;
    QStringList FPassedOver;
    bool FReportsTheRest = false;
    bool FCreated = false;
    std::unique_ptr<TIniCopy> FCopy;
    TSettingsProblems FProblems;
    QString FUnusable;
};

// A fresh file: each group with each of its keys at its fallback, for the user to fill in.
QByteArray FreshSettingsFile(const QList<TSettingsGroup>& groups);

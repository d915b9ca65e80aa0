/*
 * Funnels every report through note, which keeps the first non-empty text and drops later ones, so
 * the order of the checks decides what the user sees.
 */
#include "settings_file/settings_problems.h"

#include "settings_file/ini_rules.h"

#include <QCoreApplication>

void TSettingsProblems::note(const QString& problem) {
    if (FFirst.isEmpty()) FFirst = problem;
}

void TSettingsProblems::fail(const QString& keyPath, const QString& problem) {
    note(IniKeyName(keyPath) + " " + problem);
}

void TSettingsProblems::refuse(const QString& group, const TSettingsKey& key,
                               const QString& value) {
    // Both places are filled in one pass, so a "%1" inside value stays as typed.
    fail(SettingsKeyPath(group, key),
         QCoreApplication::translate("TSettingsProblems", "must be %1, not \"%2\"")
             // Each reader's table marks its texts in this context.
             .arg(QCoreApplication::translate("TSettingsKey", key.takes), value));
}

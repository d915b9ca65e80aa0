// The first problem with a settings file's values, which is the one reported: every reader of
// the file, and the settings dialog's check of what was entered, collect them so.
#pragma once

#include "settings_file/settings_key.h"

#include <QString>

class TSettingsProblems {
  public:
    // A problem worded whole: "unknown key [pop3] usr". An empty one is none.
    void note(const QString& problem);
    // A problem with the key at keyPath ("pop3/port"), after its name: "[pop3] port ...".
    void fail(const QString& keyPath, const QString& problem);
    // The value is not one the key takes, as its table words it.
    void refuse(const QString& group, const TSettingsKey& key, const QString& value);

    bool ok() const { return FFirst.isEmpty(); }
    const QString& first() const { return FFirst; }

  private:
    QString FFirst;
};

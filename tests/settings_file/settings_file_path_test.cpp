// Where the settings file is looked for, by the XDG base-directory rule.
#include "settings_file/settings_file_path.h"

#include <gtest/gtest.h>

#include <QDir>

#include <optional>

namespace {

// XDG_CONFIG_HOME set, or taken out, for as long as the guard lives.
class TConfigHomeVariable {
  public:
    explicit TConfigHomeVariable(const std::optional<QByteArray>& value)
        : FSaved(qEnvironmentVariableIsSet(Name) ? std::optional(qgetenv(Name)) : std::nullopt) {
        value ? qputenv(Name, *value) : qunsetenv(Name);
    }
    ~TConfigHomeVariable() { FSaved ? qputenv(Name, *FSaved) : qunsetenv(Name); }
    TConfigHomeVariable(const TConfigHomeVariable&) = delete;
    TConfigHomeVariable& operator=(const TConfigHomeVariable&) = delete;

  private:
    static constexpr char Name[] = "XDG_CONFIG_HOME";
    std::optional<QByteArray> FSaved;
};

TEST(SettingsFilePath, FollowsAnAbsoluteXdgConfigHomeAndIgnoresAnyOther) {
    const QString home = QDir::homePath() + "/.config/ftlcd/ftlcd.conf";
    struct TCase {
        std::optional<QByteArray> variable;
        QString path;
    };
    for (const TCase& c :
         {TCase{"/tmp/ftlcd-config-test", "/tmp/ftlcd-config-test/ftlcd/ftlcd.conf"},
          TCase{"/tmp/ftlcd-config-test/", "/tmp/ftlcd-config-test/ftlcd/ftlcd.conf"},
          TCase{std::nullopt, home}, TCase{"", home},
          // The rule: a relative path is invalid and is ignored.
          TCase{"relative/config", home}, TCase{".", home}}) {
        const TConfigHomeVariable variable(c.variable);
        EXPECT_EQ(SettingsFilePath(), c.path) << (c.variable ? c.variable->constData() : "unset");
    }
}

}  // namespace

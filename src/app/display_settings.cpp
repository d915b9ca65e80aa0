/*
 * Turns the settings file into a display setup, or into one error message that starts with the
 * file's path. The file is read, parsed and checked for unknown keys, each stage returning at its
 * first failure; the three values are then checked together through TProblems, which keeps the
 * first problem found. A setup is returned only when no problem was recorded, so callers never see
 * a half-valid one.
 */
#include "app/display_settings.h"

#include "command_line/command_line.h"
#include "module/module_geometry.h"
#include "settings_file/ini_rules.h"
#include "settings_file/settings_file.h"

#include <QSettings>
#include <QStringList>

namespace {

constexpr char DescriptionKey[] = "device/description";
constexpr char SerialKey[] = "device/serial";
constexpr char ModuleKey[] = "display/module";
// A key in the two groups that is missing from this list makes the whole file unusable, so a new
// setting must be added here as well as read below.
const QStringList KnownKeys = {DescriptionKey, SerialKey, ModuleKey};

// Collects the first problem; it is the one reported.
class TProblems {
  public:
    // An empty problem changes nothing, which lets value() pass on the result of its check without
    // testing it.
    void fail(const QString& problem) {
        if (FError.isEmpty()) FError = problem;
    }
    // The key's value, empty when absent.
    QString value(const QSettings& ini, const char* key) {
        fail(SplitValueProblem(ini, key));
        return ini.value(key).toString();
    }

    const QString& error() const { return FError; }

  private:
    QString FError;
};

}  // namespace

TDisplaySettingsRead ReadDisplaySettings(const QString& path) {
    const auto failed = [&path](const QString& problem) {
        return TDisplaySettingsRead{std::nullopt, path + ": " + problem};
    };
    TDisplaySetup setup;
    const TFileRead file = ReadSettingsFile(path);
    // No file is not an error: the defaults are returned with an empty message.
    if (file.error == TFileError::Missing) return {setup, {}};
    if (!file.ok()) return failed("cannot be read: " + file.errorString);
    QString error;
    const std::unique_ptr<TIniCopy> copy =
        ParseSettingsIni(file.bytes, DisplaySettingsGroups, error);
    if (!copy) return failed(error);
    // A reference into copy, which must stay alive as long as ini is used.
    const QSettings& ini = copy->ini();
    for (const QString& key : ini.allKeys()) {
        if (DisplaySettingsGroups.contains(IniKeyGroup(key)) && !KnownKeys.contains(key))
            return failed("unknown key " + IniKeyName(key));
    }

    TProblems problems;
    const QString description = problems.value(ini, DescriptionKey);
    const QString serial = problems.value(ini, SerialKey);
    const QString module = problems.value(ini, ModuleKey);
    // The order of the calls decides what is reported: a malformed description is named before the
    // clash with a serial number, and the clash before a wrong module.
    if (!description.isEmpty() && !serial.isEmpty()) {
        problems.fail(IniKeyName(DescriptionKey) + " and " + IniKeyName(SerialKey) +
                      " name the chip twice: keep one of them");
    } else if (!serial.isEmpty()) {
        setup.openBy = TFtLcd::OpenBySerialNumber;
        setup.device = serial.toUtf8();
    } else if (!description.isEmpty()) {
        setup.device = description.toUtf8();
    }
    // A name that is not found counts as a problem only if it is not empty, so an absent module
    // keeps the default.
    if (FindModuleGeometry(module) != nullptr) {
        setup.moduleName = module;
    } else if (!module.isEmpty()) {
        problems.fail(IniKeyName(ModuleKey) + " must be one of " + Alternatives(ModuleNames()) +
                      ", not " + QuotedStart(module));
    }
    if (!problems.error().isEmpty()) return failed(problems.error());
    return {setup, {}};
}

// Fills just the field the chip is looked up by; the other keeps its default.
TSimulatedIdentity SimulatedStandIn(const TDisplaySetup& settings) {
    TSimulatedIdentity identity;
    if (settings.openBy == TFtLcd::OpenBySerialNumber) {
        identity.serialNumber = settings.device;
    } else {
        identity.description = settings.device;
    }
    return identity;
}

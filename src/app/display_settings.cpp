#include "app/display_settings.h"

#include "command_line/command_line.h"
#include "sim/module_geometry.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace {

constexpr char DescriptionKey[] = "device/description";
constexpr char SerialKey[] = "device/serial";
constexpr char ModuleKey[] = "display/module";
const QStringList Groups = {"device", "display"};
const QStringList KnownKeys = {DescriptionKey, SerialKey, ModuleKey};

// "device/serial" as the file shows it: "[device] serial".
QString KeyName(const QString& key) {
    return "[" + key.section('/', 0, 0) + "] " + key.section('/', 1);
}

// Collects the first problem; it is the one reported.
class TProblems {
  public:
    void fail(const QString& problem) {
        if (FError.isEmpty()) FError = problem;
    }
    // The key's value, empty when absent; a value QSettings split at its commas is a problem.
    QString value(const QSettings& ini, const char* key) {
        const QVariant value = ini.value(key);
        if (value.typeId() == QMetaType::QStringList) {
            fail(KeyName(key) +
                 " holds a ',', which splits it: put the whole value in double "
                 "quotes");
        }
        return value.toString();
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
    if (!QFileInfo::exists(path)) return {setup, {}};
    // QSettings reads an unreadable file as an empty one.
    if (QFile file(path); !file.open(QIODevice::ReadOnly))
        return failed("cannot be read: " + file.errorString());
    const QSettings ini(path, QSettings::IniFormat);
    // The file is parsed on first use, and only then is its status known.
    const QStringList fileKeys = ini.allKeys();
    if (ini.status() != QSettings::NoError) return failed("is not an INI file");
    for (const QString& key : fileKeys) {
        const bool inTheGroups = key.contains('/') && Groups.contains(key.section('/', 0, 0));
        if (inTheGroups && !KnownKeys.contains(key)) return failed("unknown key " + KeyName(key));
    }

    TProblems problems;
    const QString description = problems.value(ini, DescriptionKey);
    const QString serial = problems.value(ini, SerialKey);
    const QString module = problems.value(ini, ModuleKey);
    if (!description.isEmpty() && !serial.isEmpty()) {
        problems.fail(KeyName(DescriptionKey) + " and " + KeyName(SerialKey) +
                      " name the chip twice: keep one of them");
    } else if (!serial.isEmpty()) {
        setup.openBy = TFtLcd::OpenBySerialNumber;
        setup.device = serial.toUtf8();
    } else if (!description.isEmpty()) {
        setup.device = description.toUtf8();
    }
    if (FindModuleGeometry(module) != nullptr) {
        setup.moduleName = module;
    } else if (!module.isEmpty()) {
        problems.fail(KeyName(ModuleKey) + " must be one of " + Alternatives(ModuleNames()) +
                      ", not " + QuotedStart(module));
    }
    if (!problems.error().isEmpty()) return failed(problems.error());
    return {setup, {}};
}

TSimulatedIdentity SimulatedStandIn(const TDisplaySetup& settings) {
    TSimulatedIdentity identity;
    if (settings.openBy == TFtLcd::OpenBySerialNumber) {
        identity.serialNumber = settings.device;
    } else {
        identity.description = settings.device;
    }
    return identity;
}

/*
 * Turns the settings file into a complete TDisplaySetup or an error text, not both. The keys are
 * registered first, then the file is read, and each value that is set replaces a default. A bad
 * value goes into the reader's problem list without ending the pass, so the keys after it are
 * still checked. That list decides the result twice, after reading and again after the values.
 * SimulatedStandIn takes a finished setup and derives the simulated chip's identity from it.
 */
#include "display_settings_keys/display_settings_read.h"

#include "command_line/command_line.h"
#include "display_settings_keys/display_settings_keys.h"
#include "mail/core/shown_text.h"
#include "module/character_rom.h"
#include "module/module_geometry.h"
#include "settings_file/ini_rules.h"
#include "settings_file/settings_reader.h"
#include "settings_groups/settings_groups.h"

#include <QCoreApplication>

namespace {

QString KeyName(const char* group, const TSettingsKey& key) {
    return IniKeyName(SettingsKeyPath(group, key));
}

// [wiring], the tool's own cable when the group is left out; a problem names its key.
void ReadWiring(const TSettingsReader& file, TSettingsProblems& problems, TDisplaySetup& setup) {
    QMap<QString, QString> items;
    // A left-out key goes in with empty text, so ReadCableWiring gets an entry for each wiring
    // key.
    for (const TSettingsKey& key : WiringKeys) items.insert(key.name, file.text(WiringGroup, key));
    const TCableWiringRead read = ReadCableWiring(items);
    if (read.wiring) {
        setup.wiring = *read.wiring;
        return;
    }
    QString problem = read.problem;
    if (!read.value.isEmpty()) {
        problem = QCoreApplication::translate("DisplaySettings", "%1, not \"%2\"")
                      .arg(problem, read.value);
    }
    // The result names the failing item by its bare name; matching it to its key gives the path
    // with the group.
    for (const TSettingsKey& key : WiringKeys) {
        if (read.item == key.name) problems.fail(SettingsKeyPath(WiringGroup, key), problem);
    }
}

}  // namespace

TDisplaySettingsRead ReadDisplaySettings(const QString& path) {
    TSettingsReader file(path);
    file.Register({DeviceGroup, {DescriptionKey, SerialKey}});
    file.Register({DisplayGroup, {ModuleKey, MailDetailsKey, RomKey}});
    file.Register({WiringGroup, {std::begin(WiringKeys), std::end(WiringKeys)}});
    if (file.Read()) {
        for (const char* group : DisplaySettingsGroups) file.CheckSplitValues(group);
    }
    // A reference, so problems added below count in the second ok() test too.
    TSettingsProblems& problems = file.problems();
    // The error quotes the file's own text (its path, key names, values): cleaned once, here.
    if (!problems.ok()) return {std::nullopt, ShownText(file.error())};

    TDisplaySetup setup;
    const QString description = file.text(DeviceGroup, DescriptionKey);
    const QString serial = file.text(DeviceGroup, SerialKey);
    const QString module = file.text(DisplayGroup, ModuleKey);
    const QString details = file.text(DisplayGroup, MailDetailsKey);
    const QString rom = file.text(DisplayGroup, RomKey);
    // With both set neither is taken. The problem concerns two keys, so it is noted without a key
    // path and its text names both.
    if (!description.isEmpty() && !serial.isEmpty()) {
        problems.note(
            QCoreApplication::translate("DisplaySettings",
                                        "%1 and %2 name the chip twice: keep one of them")
                .arg(KeyName(DeviceGroup, DescriptionKey), KeyName(DeviceGroup, SerialKey)));
    } else if (!serial.isEmpty()) {
        setup.openBy = TFtLcd::OpenBySerialNumber;
        setup.device = serial.toUtf8();
    } else if (!description.isEmpty()) {
        // openBy already holds OpenByDescription by default, so only the device changes.
        setup.device = description.toUtf8();
    }
    // SetUpLcd dereferences the lookup of this name, so a name goes into the setup only once the
    // lookup has found it.
    if (FindModuleGeometry(module) != nullptr) {
        setup.moduleName = module;
    } else if (!module.isEmpty()) {
        problems.fail(SettingsKeyPath(DisplayGroup, ModuleKey),
                      QCoreApplication::translate("DisplaySettings", "must be one of %1, not %2")
                          .arg(Alternatives(ModuleNames()), QuotedStart(module)));
    }
    // Empty text needs no branch of its own here: it comes back as true, the same as the default.
    if (const std::optional<bool> wanted = MailDetailsNamed(details)) {
        setup.mailDetails = *wanted;
    } else {
        problems.refuse(DisplayGroup, MailDetailsKey, details);
    }
    if (const std::optional<TCharacterRom> named = CharacterRomNamed(rom)) {
        setup.rom = *named;
    } else if (!rom.isEmpty()) {
        problems.fail(SettingsKeyPath(DisplayGroup, RomKey),
                      QCoreApplication::translate("DisplaySettings", "must be %1, not %2")
                          .arg(Alternatives(CharacterRomNames()), QuotedStart(rom)));
    }
    ReadWiring(file, problems, setup);
    // A setup filled only in part is dropped here, not returned beside the error.
    if (!problems.ok()) return {std::nullopt, ShownText(file.error())};
    return {setup, {}};
}

TSimulatedIdentity SimulatedStandIn(const TDisplaySetup& settings) {
    // Only the field that openBy selects is filled; the other keeps TSimulatedIdentity's own
    // default.
    TSimulatedIdentity identity;
    if (settings.openBy == TFtLcd::OpenBySerialNumber) {
        identity.serialNumber = settings.device;
    } else {
        identity.description = settings.device;
    }
    return identity;
}

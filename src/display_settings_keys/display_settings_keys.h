// The keys of [device], [display] and [wiring], the display settings' groups of ftlcd.conf: the
// display settings (display_settings_keys/display_settings_read.h) read them all at start;
// mail_details, whether the rows below an announced count show the newest messages, is also read by
// the window when the mail settings dialog may have changed it, and written by that dialog.
#pragma once

#include "device/cable_wiring.h"
#include "settings_file/settings_key.h"
#include "settings_groups/settings_groups.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// Neither group is in a fresh file, and an empty value leaves TDisplaySetup's default.
inline constexpr TSettingsKey DescriptionKey = {"description", "", nullptr};
inline constexpr TSettingsKey SerialKey = {"serial", "", nullptr};
inline constexpr TSettingsKey ModuleKey = {"module", "", nullptr};
// The module's character ROM, one of CharacterRomNames() (module/character_rom.h).
inline constexpr TSettingsKey RomKey = {"rom", "", nullptr};

inline constexpr char SenderSubjectName[] = "sender_subject";
inline constexpr char CountOnlyName[] = "count_only";
inline constexpr TSettingsKey MailDetailsKey = {
    "mail_details", "", QT_TRANSLATE_NOOP("TSettingsKey", "sender_subject or count_only")};

// [wiring]: each line's port bit by the line's name, and backlight_active
// (device/cable_wiring.h, which reads them). Left out, the tool's own cable.
inline constexpr TSettingsKey WiringKeys[] = {
    {CableLineNames[LineE], "", nullptr},         {CableLineNames[LineRS], "", nullptr},
    {CableLineNames[LineBacklight], "", nullptr}, {CableLineNames[LineD4], "", nullptr},
    {CableLineNames[LineD5], "", nullptr},        {CableLineNames[LineD6], "", nullptr},
    {CableLineNames[LineD7], "", nullptr},        {BacklightActiveName, "", nullptr}};

// What mail_details says: true for the senders and subjects (also when empty), false for the
// count alone, none for any other text.
std::optional<bool> MailDetailsNamed(const QString& text);

// mail_details as the file at path holds it now; otherwise when the file cannot be read, the
// key is left out or empty, or its value is not one the key takes.
bool MailDetailsIn(const QString& path, bool otherwise);

// Puts mail_details into the file at path, keeping every other key, as the file's one reader
// writes (settings_file/settings_reader.h). Empty when written; otherwise why not.
QString WriteMailDetails(const QString& path, bool details);

// The groups of ftlcd.conf and whose they are. Each reader registers its own groups, with its
// own table of keys, with the one reader of the file (settings_file/settings_reader.h), and
// passes over the others'; so a group is named once, here, for all of them.
#pragma once

// The chip, the module and the cable between them: the display settings'
// (display_settings_keys/display_settings_read.h).
inline constexpr char DeviceGroup[] = "device";
inline constexpr char DisplayGroup[] = "display";
inline constexpr char WiringGroup[] = "wiring";
inline constexpr const char* DisplaySettingsGroups[] = {DeviceGroup, DisplayGroup, WiringGroup};

// The mail watch's rhythm and protocol (mail/core/watch_settings.h) and the server the protocol
// chooses (mail/mail_settings_keys.h). The mail settings report any key outside these groups
// and the display settings' ones.
inline constexpr char WatchGroup[] = "watch";
inline constexpr char Pop3Group[] = "pop3";
inline constexpr char ImapGroup[] = "imap";
// The further mailboxes, each in a group of its own with its protocol and server keys:
// [account2] up to [account8]; the first is [watch] protocol's [pop3] or [imap].
inline constexpr char AccountGroupPrefix[] = "account";
inline constexpr int FirstMailAccount = 1;
inline constexpr int MaxMailAccounts = 8;

// The keys of the mail settings file, shared by its reader and by the settings dialog's writer.
#pragma once

inline constexpr char HostKey[] = "pop3/host";
inline constexpr char PortKey[] = "pop3/port";
inline constexpr char UserKey[] = "pop3/user";
inline constexpr char SecurityKey[] = "pop3/security";
inline constexpr char CaFileKey[] = "pop3/ca_file";
inline constexpr char PasswordCommandKey[] = "pop3/password_command";
inline constexpr char WindowTitleKey[] = "watch/window_title";

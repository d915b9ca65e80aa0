// The shell the user's commands (password_command, on_new_mail) are run by, as "-c COMMAND".
#pragma once

inline constexpr char CommandShell[] = "/bin/sh";

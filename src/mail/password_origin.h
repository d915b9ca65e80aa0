// Where a secret the login sent came from, so that a refusal can say what to mend.
#pragma once

enum class TPasswordOrigin {
    Typed,    // the user typed it (the password prompt, the settings dialog), or a caller gave it
    Command,  // the settings' password_command printed it
    Keyring,  // the desktop keyring's entry for the account
};

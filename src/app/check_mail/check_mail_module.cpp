#include "app/check_mail/check_mail_module.h"

#include "keyring/keyring_backend.h"
#include "mail/check_mail_command.h"
#include "mail/host_lookup.h"
#include "program_module/program_module.h"

#include <cstdlib>

namespace {

int CheckMail(std::FILE* out, std::FILE* err) {
    // The keyring's own module, loaded only when a password is read from it: a check with a
    // password_command loads neither QtKeychain nor Qt D-Bus.
    UseKeyringBackend(LoadedKeyringBackend);
    const int status = RunCheckMail(out, err);
    // A lookup given up at the connect limit runs on, and the ordinary exit would wait for it:
    // a script would see the check end long after its time limits.
    if (HostLookupRunning()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

}  // namespace

const TCheckMailModule FtlcdCheckMailModule{ModuleVersion, CheckMail};

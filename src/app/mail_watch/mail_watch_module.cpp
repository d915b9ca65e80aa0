#include "app/mail_watch/mail_watch_module.h"

#include "gui/mail_watch/account_mail_watch.h"
#include "keyring/keyring_backend.h"
#include "program_module/program_module.h"

namespace {

// The window's watch reaches QtKeychain directly: the window has loaded Qt D-Bus already.
TMailWatch* MakeMailWatch() {
    UseKeyringBackend(LinkedKeyringBackend);
    return new TAccountMailWatch;
}

}  // namespace

const TMailWatchModule FtlcdMailWatchModule{ModuleVersion, MakeMailWatch};

#include "app/mail_watch/mail_watch_module.h"

#include "gui/mail_watch/account_window_watch.h"
#include "keyring/keyring_backend.h"
#include "program_module/program_module.h"

namespace {

// The window's watch reaches QtKeychain directly: the window has loaded Qt D-Bus already.
TWindowMailWatch* MakeMailWatch() {
    UseKeyringBackend(LinkedKeyringBackend);
    return new TAccountWindowWatch;
}

}  // namespace

const TMailWatchModule FtlcdMailWatchModule{ModuleVersion, MakeMailWatch};

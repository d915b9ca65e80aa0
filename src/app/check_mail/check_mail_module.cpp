#include "app/check_mail/check_mail_module.h"

#include "mail/check_mail_command.h"
#include "mail/host_lookup.h"

#include <QtGlobal>
#include <cstdlib>

extern "C" Q_DECL_EXPORT int FtlcdCheckMail(std::FILE* out, std::FILE* err) {
    const int status = RunCheckMail(out, err);
    // A lookup given up at the connect limit runs on, and the ordinary exit would wait for it:
    // a script would see the check end long after its time limits.
    if (HostLookupRunning()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

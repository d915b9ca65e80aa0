// A module of another build, as one left behind by an older install: its entries carry another
// version than this build's, and their functions say so if they are ever called.
#include "app/check_mail/check_mail_module.h"
#include "app/window/window_module.h"
#include "program_module/program_module.h"

namespace {

constexpr std::uint32_t OtherVersion = ModuleVersion + 1;

int CheckMail(std::FILE* /*out*/, std::FILE* err) {
    std::fputs("the module of another build ran\n", err);
    return 0;
}

int RunWindow(int& /*argc*/, char** /*argv*/, const TAppOptions& /*options*/,
              const TDisplaySetup& /*settings*/) {
    std::fputs("the module of another build ran\n", stderr);
    return 0;
}

void RefuseWindow(int& /*argc*/, char** /*argv*/, const std::function<QString()>& /*why*/) {
    std::fputs("the module of another build ran\n", stderr);
}

}  // namespace

const TCheckMailModule FtlcdCheckMailModule{OtherVersion, CheckMail};
const TWindowModule FtlcdWindowModule{OtherVersion, RunWindow, RefuseWindow};

// A module that must never be loaded: put where a program looking from the current folder
// would find it, it says so if it runs.
#include "app/check_mail/check_mail_module.h"
#include "program_module/program_module.h"

namespace {

int SayItRan(std::FILE* /*out*/, std::FILE* err) {
    std::fputs("the planted module ran\n", err);
    return 0;
}

}  // namespace

const TCheckMailModule FtlcdCheckMailModule{ModuleVersion, SayItRan};

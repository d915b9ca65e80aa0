#include "program_module/program_module.h"

#include <QCoreApplication>

#include <dlfcn.h>
#include <sys/auxv.h>

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

QString PathText(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// The folder of the program's own file, absolute, or empty with error saying why. A program
// may run before any QCoreApplication exists, which applicationDirPath needs. Without /proc
// (a chroot, a namespace) the path the kernel started the program by is the one left: dladdr
// would answer argv[0], which the caller chooses and which is a bare name when PATH found the
// program. A relative one is refused, as a module looked for from it would be wherever the
// current folder is.
fs::path ProgramFolder(QString& error) {
    std::error_code linkError;
    const fs::path link = fs::read_symlink("/proc/self/exe", linkError);
    if (!linkError) return link.parent_path();
    // The auxiliary vector holds the path's address as a number.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const auto* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    const fs::path startedBy = started == nullptr ? fs::path() : fs::path(started);
    std::error_code canonicalError;
    const fs::path program =
        startedBy.is_absolute() ? fs::canonical(startedBy, canonicalError) : fs::path();
    if (!program.empty()) return program.parent_path();
    error = QCoreApplication::translate("TProgramModule",
                                        "the program's own folder is unknown: /proc/self/exe "
                                        "cannot be read (%1) and the program was started as "
                                        "\"%2\", %3")
                .arg(QString::fromLocal8Bit(linkError.message()), PathText(startedBy),
                     canonicalError ? QString::fromLocal8Bit(canonicalError.message())
                                    : QCoreApplication::translate("TProgramModule",
                                                                  "not by an absolute path"));
    return {};
}

}  // namespace

const void* ProgramModuleEntryAddress(const char* moduleFile, const char* symbol, QString& error) {
    QString folderError;
    const fs::path folder = ProgramFolder(folderError);
    if (folder.empty()) {
        error = QCoreApplication::translate("TProgramModule", "%1 is not looked for: %2")
                    .arg(moduleFile, folderError);
        return nullptr;
    }
    const fs::path installed = (folder / FTLCD_INSTALLED_MODULE_DIR).lexically_normal();
    for (const fs::path& path : {folder / moduleFile, installed / moduleFile}) {
        if (!fs::exists(path)) continue;
        // Bound as the dynamic loader binds a program's own libraries: lazily, at first call.
        void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (module == nullptr) {
            error = QString::fromLocal8Bit(dlerror());
            return nullptr;
        }
        const auto* entry = static_cast<const std::uint32_t*>(dlsym(module, symbol));
        if (entry == nullptr) {
            error = QCoreApplication::translate("TProgramModule", "%1 has no %2")
                        .arg(PathText(path), symbol);
            return nullptr;
        }
        // Left loaded: code of its own may already run (its static objects), and a second
        // load would find it again anyway.
        if (*entry != ModuleVersion) {
            error =
                QCoreApplication::translate("TProgramModule",
                                            "%1 is of another build (its version %2, this "
                                            "program's %3)")
                    .arg(PathText(path), QString::number(*entry), QString::number(ModuleVersion));
            return nullptr;
        }
        return entry;
    }
    error = QCoreApplication::translate("TProgramModule", "%1 is neither in %2 nor in %3")
                .arg(moduleFile, PathText(folder), PathText(installed));
    return nullptr;
}

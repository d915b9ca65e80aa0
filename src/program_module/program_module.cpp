#include "program_module/program_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace {

// A program may run before any QCoreApplication exists, which applicationDirPath needs.
std::filesystem::path ProgramFolder() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

}  // namespace

void* ProgramModuleSymbol(const char* moduleFile, const char* symbol, QString& error) {
    const std::filesystem::path folder = ProgramFolder();
    for (const std::filesystem::path& path :
         {folder / moduleFile, folder / FTLCD_INSTALLED_MODULE_DIR / moduleFile}) {
        if (!std::filesystem::exists(path)) continue;
        // Bound as the dynamic loader binds a program's own libraries: lazily, at first call.
        void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (module == nullptr) {
            error = QString::fromLocal8Bit(dlerror());
            return nullptr;
        }
        if (void* address = dlsym(module, symbol)) return address;
        error = QString::fromStdString(path.string()) + " has no " + symbol;
        return nullptr;
    }
    error = QStringLiteral("%1 is neither in %2 nor in %3")
                .arg(moduleFile, QString::fromStdString(folder.string()),
                     QString::fromStdString(
                         (folder / FTLCD_INSTALLED_MODULE_DIR).lexically_normal().string()));
    return nullptr;
}

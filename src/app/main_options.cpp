#include "app/main_options.h"

namespace {

const char Usage[] =
    "Usage: ftlcd [--simulate] [--module SIZE] [--capture FILE] [--help] [--version]\n"
    "       ftlcd --check-mail\n"
    "\n"
    "Opens the test window for the USB character display.\n"
    "\n"
    "  --simulate      use the emulated module instead of USB and show it in a second window\n"
    "  --module SIZE   the emulated module, columns x rows: 16x1 (default), 16x2, 20x2,\n"
    "                  20x4 or 40x2\n"
    "  --capture FILE  append every chip call to FILE as JSON lines\n"
    "  --help          show this text\n"
    "  --version       show the version\n"
    "  --check-mail    check the mailbox once with the mail settings, print the count\n"
    "\n"
    "Exit status: 0 closed normally, 1 no display server, 2 usage error or a capture file\n"
    "that cannot be written. With --check-mail: 0 counted, 1 the check failed, 2 usage\n"
    "error or unusable mail settings.\n";

bool parseValue(const QString& option, const QString& value, TAppOptions& options, QString& error) {
    if (option == "--capture") {
        options.capturePath = value;
        return true;
    }
    return ParseModuleOption(value, options.module, error);
}

TAppStart usageError(const QString& error, QString& message) {
    message = "ftlcd: " + error + "\nTry ftlcd --help.\n";
    return TAppStart::UsageError;
}

}  // namespace

TAppStart ParseAppOptions(const QStringList& arguments, TAppOptions& options, QString& message) {
    if (arguments.contains("--help") || arguments.contains("-h")) {
        message = Usage;
        return TAppStart::Help;
    }
    if (arguments.contains("--version")) {
        message = QStringLiteral("ftlcd " FTLCD_VERSION "\n");
        return TAppStart::Version;
    }
    if (arguments.contains("--check-mail")) {
        if (arguments.size() == 1) return TAppStart::CheckMail;
        return usageError("--check-mail takes no other option", message);
    }
    bool moduleGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        if (option == "--simulate") {
            options.simulate = true;
            continue;
        }
        QString error;
        if (option != "--module" && option != "--capture") {
            error = "unknown option \"" + option + "\"";
        } else if (i + 1 == arguments.size()) {
            error = option + " needs a value";
        } else if (parseValue(option, arguments[++i], options, error)) {
            moduleGiven = moduleGiven || option == "--module";
            continue;
        }
        return usageError(error, message);
    }
    // A module size without the emulation would be silently ignored.
    if (moduleGiven && !options.simulate) return usageError("--module needs --simulate", message);
    return TAppStart::Run;
}

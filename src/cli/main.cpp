// ftlcd-send: drive the display from the shell, for scripts and for trying a module by hand.
#include "chain/backend_setup.h"
#include "cli/send_options.h"
#include "display/FtBbLcd.h"
#include "sim/capture_replay.h"
#include "sim/module_text.h"
#include "sim/picture/module_picture.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

enum TExitStatus { Done = 0, WriteFailed = 1, UsageOrInaccessible = 2 };

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// What --show and --png ask for, once the module has had everything; status otherwise.
int present(const TLcdModule& module, const TSendOptions& options, int status) {
    if (options.show) print(stdout, ModuleText(module));
    QString error;
    if (!options.pngPath.isEmpty() && !SaveModulePicture(module.view(), options.pngPath, error)) {
        print(stderr, "ftlcd-send: " + error + "\n");
        return UsageOrInaccessible;
    }
    return status;
}

int replay(const TSendOptions& options) {
    QString error;
    const auto module =
        ReplayCapture(options.replayPath, options.moduleName, options.clockFactor, error);
    if (!module) {
        print(stderr, "ftlcd-send: " + error + "\n");
        return UsageOrInaccessible;
    }
    return present(*module, options, Done);
}

int send(const TSendOptions& options) {
    TBackendSetup backend;
    QString error;
    const auto simulation =
        options.simulate
            ? std::optional<TSimulation>(TSimulation{options.moduleName, options.clockFactor})
            : std::nullopt;
    if (!backend.install(simulation, options.capturePath, error)) {
        print(stderr, "ftlcd-send: " + error + "\n");
        return UsageOrInaccessible;
    }

    TFtLcd lcd(nullptr);
    bool anyWriteFailed = false;
    QObject::connect(&lcd, &TFtLcd::WriteFailed, [&anyWriteFailed] { anyWriteFailed = true; });
    if (options.bySerialNumber) {
        lcd.SetDeviceOpenBy(TFtLcd::OpenBySerialNumber);
        lcd.SetDeviceSerialNumber(options.deviceName);
    } else {
        lcd.SetDeviceDescription(options.deviceName);
    }
    lcd.SetLineLength(options.lineLength);
    lcd.SetDoubleLine(options.doubleLine);

    lcd.SetActive(true);
    if (!lcd.Active()) return UsageOrInaccessible;  // the component has said so
    if (options.backlight) lcd.SetBacklight(*options.backlight);
    if (options.glyphs) lcd.WriteCGRam(*options.glyphs);
    if (options.clear) lcd.SetText(QByteArray());
    if (options.text) lcd.SetText(*options.text);
    lcd.SetActive(false);
    const int status = anyWriteFailed ? WriteFailed : Done;
    return backend.module() ? present(*backend.module(), options, status) : status;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    TSendOptions options;
    QStringList arguments;
    QString message;
    const TParseOutcome outcome = ArgumentsFromArgv(argc, argv, arguments, message)
                                      ? ParseSendOptions(arguments, options, message)
                                      : RefuseUsage("ftlcd-send", message, message);
    if (const auto status = EarlyExit(outcome, message)) return *status;
    return options.replayPath.isEmpty() ? send(options) : replay(options);
}

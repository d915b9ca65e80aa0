// ftlcd-send: drive the display from the shell, for scripts and for trying a module by hand.
#include "chain/backend_chain.h"
#include "cli/png/png_module.h"
#include "cli/send_options.h"
#include "display/FtBbLcd.h"
#include "display/text_layout.h"
#include "program_module/program_module.h"
#include "settings_file/settings_file_path.h"
#include "sim/capture_replay.h"
#include "sim/module_text.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// A lost capture and a usage error both end with 2, so a script can't tell them apart by status;
// only the text on standard error does. The numbers must agree with the exit statuses listed in
// the help that ParseSendOptions() builds.
enum TExitStatus { Done = 0, WriteFailed = 1, UsageOrInaccessible = 2, CaptureFailed = 2 };

// The picture, through the module that alone of ftlcd-send needs Qt Gui.
bool savePicture(const TLcdModule& module, const QString& path, QString& error) {
    const auto* const png =
        ProgramModuleEntry<TPngModule>(FTLCD_PNG_MODULE, PngModuleSymbol, error);
    if (png == nullptr) {
        error = "--png is not available: " + error;
        return false;
    }
    return png->save(module.view(), path, error);
}

// What --show and --png ask for, once the module has had everything; status otherwise.
int present(const TLcdModule& module, const TSendOptions& options, int status) {
    // The text goes out before the picture is tried, so a failing --png doesn't cost the user the
    // --show output.
    if (options.show) PrintText(stdout, ModuleText(module));
    QString error;
    // A failed picture replaces the status passed in: a run that had 1 for a failed write ends
    // with 2.
    if (!options.pngPath.isEmpty() && !savePicture(module, options.pngPath, error)) {
        PrintText(stderr, "ftlcd-send: " + error + "\n");
        return UsageOrInaccessible;
    }
    return status;
}

int replay(const TSendOptions& options) {
    QString error;
    const auto module = ReplayCapture(
        options.replayPath,
        options.moduleGiven ? std::optional<QString>(options.moduleName) : std::nullopt,
        options.clockFactor, error);
    if (!module) {
        PrintText(stderr, "ftlcd-send: " + error + "\n");
        return UsageOrInaccessible;
    }
    module->setCharacterRom(options.rom);
    return present(*module, options, Done);
}

// The display's run: open, the options' operations in their order, close. Says on standard
// error what failed and why.
int drive(const TSendOptions& options) {
    TFtLcd lcd(nullptr);
    QObject::connect(&lcd, &TFtLcd::DeviceInaccessible, [](const TFtFailure& failure) {
        PrintText(
            stderr,
            QStringLiteral("ftlcd-send: %1: %2\n").arg(TFtLcd::InaccessibleText, failure.text));
    });
    bool writeFailed = false;
    QObject::connect(&lcd, &TFtLcd::WriteFailed, [&writeFailed](const TFtFailure& failure) {
        PrintText(stderr, "ftlcd-send: a write to the display failed: " + failure.text + "\n");
        writeFailed = true;
    });
    lcd.SetDevice(options.device.openBy, options.device.name);
    lcd.SetWiring(options.wiring);
    lcd.SetLineLength(options.lineLength);
    lcd.SetDoubleLine(options.doubleLine);
    lcd.SetLinesNum(options.linesNum);

    lcd.SetActive(true);
    if (!lcd.Active()) return UsageOrInaccessible;
    if (options.backlight) lcd.SetBacklight(*options.backlight);
    if (options.glyphs) lcd.WriteCGRam(*options.glyphs);
    if (options.clear) lcd.SetText(QByteArray());
    if (options.text) lcd.SetText(*options.text);
    lcd.SetActive(false);
    return writeFailed ? WriteFailed : Done;
}

// The module the capture records: the emulated one, or the one whose layout the display is
// driven in; none when --line-length or --single-line laid out a module not named.
QString moduleOfTheDisplay(const TSendOptions& options) {
    const TTextLayout layout{options.lineLength, options.doubleLine, options.linesNum};
    const bool laidOutAsTheModule =
        TextLayoutFor(*FindModuleGeometry(options.moduleName)) == layout;
    return options.simulate || laidOutAsTheModule ? options.moduleName : QString();
}

int send(const TSendOptions& options) {
    TBackendChain chain;
    QString error;
    const auto simulation =
        options.simulate
            ? std::optional<TSimulation>(TSimulation{options.moduleName, options.clockFactor,
                                                     options.standIn, options.rom})
            : std::nullopt;
    if (!chain.build(simulation, options.capturePath, options.wiring, moduleOfTheDisplay(options),
                     error)) {
        PrintText(stderr, "ftlcd-send: " + error + "\n");
        return UsageOrInaccessible;
    }
    int status = drive(options);
    // Losing the records the user asked for weighs more than a failed write.
    if (!chain.captureError().isEmpty()) {
        PrintText(stderr, "ftlcd-send: " + chain.captureError() + "\n");
        status = CaptureFailed;
    }
    return chain.module() ? present(*chain.module(), options, status) : status;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    TSendOptions options;
    QStringList arguments;
    QString message;
    const TParseOutcome outcome =
        ArgumentsFromArgv(argc, argv, arguments, message)
            ? ParseSendOptions(arguments, options, message, SettingsFilePath())
            : RefuseUsage("ftlcd-send", message, message);
    if (const auto status = EarlyExit(outcome, message)) return *status;
    return options.replayPath.isEmpty() ? send(options) : replay(options);
}

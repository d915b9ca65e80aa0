// The chip's causes, which the window shows under "Device inaccessible", and the settings'
// errors, read with the window's language installed, as the window's run installs it: each one
// comes out whole in Polish, the pieces it is built from too, and what it quotes (names, option
// and key names) unchanged.
#include "app/window/window_language.h"
#include "device/libftdi_backend.h"
#include "display_settings_keys/display_settings_read.h"
#include "sim/lcd_module.h"
#include "sim/simulated_backend.h"
#include "support/installed_backend.h"
#include "usb_testbed.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// The world a cause is made in: an emulated USB bus behind the real libftdi1 backend, and a
// folder for a settings file.
struct TCauseWorld {
    // The order of the members matters: they are destroyed in reverse, so the installed backend
    // goes before the backend it refers to, and that one before the bus it talks to.
    TUsbTestbed bus;
    TLibFtdiBackend real;
    const TInstalledBackend installed{real};
    QTemporaryDir folder;

    // Why the chip with this description or serial number cannot be opened.
    QString openFailure(TDeviceOpenBy by, const char* name) {
        TFtHandle handle = NoDevice;
        TFtFailure failure;
        if (by == OpenByDescription) {
            FtOpenByDescription(name, handle, failure);
        } else {
            FtOpenBySerialNumber(name, handle, failure);
        }
        // Reached whether or not the open worked, so a case that opened a chip by mistake does not
        // leave it open.
        FtClose(handle);
        return failure.text;
    }

    // The display settings' error for this content, with the file's path as PATH.
    QString settingsError(const QByteArray& content) {
        const QString path = folder.filePath("ftlcd.conf");
        QFile file(path);
        // A file that could not be written gives an empty string, which equals none of the
        // expected texts, so the case fails instead of passing unnoticed.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) return {};
        // Closing flushes the content to disk, so the reader below sees the whole file.
        file.close();
        // The temporary folder's name differs from run to run. With the path replaced by PATH, the
        // expected text can be a constant.
        return ReadDisplaySettings(path).error.replace(path, "PATH");
    }
};

// Neither chip has the description "usb_lcd_driver" or the serial number FTLCD001, so a search for
// either fails and the message lists what is attached.
const ft232r::TIdentity FactoryChip{"FTDI", "FT232R USB UART", "A50285BI"};
const ft232r::TIdentity OtherChip{"FTDI", "other_device", "FTOTHER1"};

struct TPolishCase {
    const char* title;
    // Runs inside the test body, after SetUp has installed the language. A text built earlier
    // would come out untranslated.
    std::function<QString(TCauseWorld&)> cause;
    // UTF-8, as toStdString() gives it, so the two compare byte for byte.
    const char* polish;
};

void PrintTo(const TPolishCase& test, std::ostream* out) {
    *out << test.title;
}

class PolishCauses : public ::testing::TestWithParam<TPolishCase> {
  protected:
    // A failed ASSERT here skips the test body, so no case runs against the real USB system or
    // without the translation.
    void SetUp() override {
        ASSERT_TRUE(TUsbTestbed::Reachable());
        ASSERT_EQ(InstallWindowLanguage(application).toStdString(), "");
    }

    // QCoreApplication keeps references to argc and argv, so they are members declared before it
    // and outlive it. The name is a writable array because argv takes char*, and the list ends
    // with nullptr as main's does.
    int argc = 1;
    char name[12] = "usb_tests";
    char* argv[2] = {name, nullptr};
    QCoreApplication application{argc, argv};
    // Declared after the application, so it is built once the application exists and is gone
    // before it.
    TCauseWorld world;
};

TEST_P(PolishCauses, ReadWholeInPolish) {
    // The whole text is compared, so one piece left in English fails the case, and so does a
    // quoted name that was changed.
    EXPECT_EQ(GetParam().cause(world).toStdString(), GetParam().polish);
}

// The cases cover three sources of text: the libftdi1 backend on the emulated bus, the simulated
// backend, and the reader of the settings file.
INSTANTIATE_TEST_SUITE_P(
    Causes, PolishCauses,
    ::testing::Values(
        TPolishCase{"NoChip",
                    [](TCauseWorld& world) {
                        return world.openFailure(OpenByDescription, "usb_lcd_driver");
                    },
                    "nie znaleziono urządzenia (nie podłączono żadnego urządzenia FTDI)"},
        TPolishCase{"FactoryFreshChip",
                    [](TCauseWorld& world) {
                        // With one chip attached, the expected advice quotes that chip's own
                        // description, ready to use.
                        world.bus.plugIn(FactoryChip);
                        return world.openFailure(OpenByDescription, "usb_lcd_driver");
                    },
                    "nie znaleziono urządzenia (brak FT232 z opisem \"usb_lcd_driver\"; "
                    "podłączone: \"FT232R USB UART\", numer seryjny A50285BI): uruchom z "
                    "--description \"FT232R USB UART\" albo ustaw [device] description"},
        TPolishCase{"TwoChipsBySerialNumber",
                    [](TCauseWorld& world) {
                        // With two chips attached, both are listed, separated by a semicolon, and
                        // the expected advice speaks of one of their serial numbers without
                        // choosing it.
                        world.bus.plugIn(FactoryChip);
                        world.bus.plugIn(OtherChip);
                        return world.openFailure(OpenBySerialNumber, "FTLCD001");
                    },
                    "nie znaleziono urządzenia (brak FT232 z numerem seryjnym \"FTLCD001\"; "
                    "podłączone: \"FT232R USB UART\", numer seryjny A50285BI; \"other_device\", "
                    "numer seryjny FTOTHER1): uruchom z --serial i numerem seryjnym jednego z "
                    "podłączonych układów albo ustaw [device] serial"},
        TPolishCase{"SimulatedChip",
                    [](TCauseWorld&) {
                        QString error;
                        const std::unique_ptr<TLcdModule> module = TLcdModule::create(
                            DefaultModuleName, TFt232Port::DefaultClockFactor, 0, error);
                        TSimulatedBackend chip(*module);
                        TFtHandle handle = NoDevice;
                        // Opened on the simulated backend directly, not through the installed one,
                        // so the emulated bus plays no part in this cause.
                        return chip.open(OpenByDescription, "NOPE", handle).text;
                    },
                    "nie znaleziono urządzenia (brak symulowanego układu z opisem \"NOPE\"; "
                    "symulowany układ to \"usb_lcd_driver\", numer seryjny \"FTLCDSIM\")"},
        TPolishCase{"ChipNamedTwice",
                    [](TCauseWorld& world) {
                        // Both values belong to the same chip, yet the pair is still an error:
                        // giving both keys is refused whether or not they agree.
                        return world.settingsError(
                            "[device]\ndescription=FT232R USB UART\nserial=A50285BI\n");
                    },
                    "PATH: [device] description i [device] serial wskazują układ dwukrotnie: "
                    "zostaw tylko jeden z nich"},
        TPolishCase{
            "UnknownModule",
            [](TCauseWorld& world) { return world.settingsError("[display]\nmodule=16x3\n"); },
            "PATH: [display] module musi być jedną z wartości: 16x1, 16x2, 20x2, 20x4 albo "
            "40x2, nie \"16x3\""},
        TPolishCase{"UnknownKey",
                    [](TCauseWorld& world) { return world.settingsError("[device]\nport=1\n"); },
                    "PATH: nieznany klucz [device] port"}),
    [](const auto& info) { return std::string(info.param.title); });

}  // namespace

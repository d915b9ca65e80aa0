// The settings file's [device], [display] and [wiring] groups: what a good file gives, one message
// naming the key for each bad one, and the simulated chip that stands in for the configured one.
#include "app/main_options.h"
#include "display_settings_keys/display_settings_read.h"

#include "device/host_clock.h"
#include "sim/lcd_module.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Groups that belong to the mail watch, which the display reader has to pass over without
// complaint. The text ends in a newline so that a row can append its own group with +.
const QByteArray MailGroups =
    "[pop3]\nhost=mail.example.org\nuser=alice\n"
    "[watch]\nwindow_title=Inbox\n";

}  // namespace

// QtTest runs each slot once per row of the _data slot with its name. All rows write the same path
// in one folder, so a row must write its file before it reads, or it would see the one left by the
// row before.
class TDisplaySettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void good_data();
    void good();
    void romNamesTheCharacterRom_data();
    void romNamesTheCharacterRom();
    void bad_data();
    void bad();
    void wiring_data();
    void wiring();
    void missingFileGivesTheDefaults();
    void simulatedChipStandsInForTheConfiguredOne_data();
    void simulatedChipStandsInForTheConfiguredOne();

  private:
    // Opening with WriteOnly truncates, so nothing of a longer earlier file remains. The QFile
    // closes as the function returns, which puts the content on disk before the reader opens the
    // path. An empty path comes back if opening fails or fewer bytes are taken than given.
    QString Write(const QByteArray& content) {
        QFile file(Path());
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) return {};
        return Path();
    }
    // Kept in one place because bad() builds the expected message from the same path that was
    // read.
    QString Path() const { return FFolder.path() + "/ftlcd.conf"; }

    // Made with the test object and removed with it, so the file lasts through all the slots.
    QTemporaryDir FFolder;
};

// Each row must give its values in the order the columns are added and with exactly their types,
// as QFETCH looks a column up by name and checks its type.
void TDisplaySettingsTest::good_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<TFtLcd::TDeviceOpenBy>("openBy");
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<QString>("module");
    QTest::addColumn<bool>("mailDetails");

    // Gives the defaults the other rows depart from: opened by description as usb_lcd_driver, a
    // 16x1, mail details on.
    QTest::newRow("the mail watch's groups only") << MailGroups << TFtLcd::OpenByDescription
                                                  << QByteArray("usb_lcd_driver") << "16x1" << true;
    QTest::newRow("a factory-fresh chip on a 20x4")
        << MailGroups + "[device]\ndescription=FT232R USB UART\n[display]\nmodule=20x4\n"
        << TFtLcd::OpenByDescription << QByteArray("FT232R USB UART") << "20x4" << true;
    // Setting serial alone changes both what the chip is opened by and the name it is opened with;
    // the default description drops out.
    QTest::newRow("the chip by its serial number")
        << QByteArray("[device]\nserial=A50285BI\n") << TFtLcd::OpenBySerialNumber
        << QByteArray("A50285BI") << "16x1" << true;
    // As a file made to fill in holds them.
    QTest::newRow("empty values are not set")
        << QByteArray("[device]\ndescription=\nserial=A50285BI\n[display]\nmodule=\n")
        << TFtLcd::OpenBySerialNumber << QByteArray("A50285BI") << "16x1" << true;
    // The quotes keep the comma in the value; bad_data has the same text without them. The device
    // is compared as bytes, so the Polish letter must come back in the encoding the file holds.
    QTest::newRow("a quoted comma and a Polish letter")
        << QByteArray("[device]\ndescription=\"Wyświetlacz, kuchnia\"\n")
        << TFtLcd::OpenByDescription << QByteArray("Wyświetlacz, kuchnia") << "16x1" << true;
    QTest::newRow("the count alone")
        << QByteArray("[display]\nmail_details=count_only\n") << TFtLcd::OpenByDescription
        << QByteArray("usb_lcd_driver") << "16x1" << false;
    // The spaces around the equals sign and after the value must not become part of it, or
    // sender_subject would not be recognised.
    QTest::newRow("senders and subjects on a 20x4")
        << QByteArray("[display]\nmodule=20x4\nmail_details = sender_subject \n")
        << TFtLcd::OpenByDescription << QByteArray("usb_lcd_driver") << "20x4" << true;
    // The mail reader's to report.
    QTest::newRow("a key outside any group")
        << QByteArray("display=20x4\n") << TFtLcd::OpenByDescription << QByteArray("usb_lcd_driver")
        << "16x1" << true;
}

void TDisplaySettingsTest::good() {
    QFETCH(QByteArray, content);
    const TDisplaySettingsRead read = ReadDisplaySettings(Write(content));
    // QVERIFY2 leaves the slot when it fails, so the lines below never dereference an empty setup,
    // and the reader's error is printed as the reason.
    QVERIFY2(read.setup, qPrintable(read.error));
    QFETCH(TFtLcd::TDeviceOpenBy, openBy);
    QFETCH(QByteArray, device);
    QFETCH(QString, module);
    QCOMPARE(read.setup->openBy, openBy);
    QCOMPARE(read.setup->device, device);
    QCOMPARE(read.setup->moduleName, module);
    QFETCH(bool, mailDetails);
    QCOMPARE(read.setup->mailDetails, mailDetails);
}

void TDisplaySettingsTest::romNamesTheCharacterRom_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<TCharacterRom>("rom");

    QTest::newRow("left out") << MailGroups << TCharacterRom::A00;
    // A key with no value counts as left out, giving the same A00 as the row above and not an
    // error.
    QTest::newRow("empty") << QByteArray("[display]\nrom=\n") << TCharacterRom::A00;
    QTest::newRow("a00") << QByteArray("[display]\nrom=a00\n") << TCharacterRom::A00;
    QTest::newRow("a02 beside the module")
        << QByteArray("[display]\nmodule=20x4\nrom = a02\n") << TCharacterRom::A02;
}

void TDisplaySettingsTest::romNamesTheCharacterRom() {
    QFETCH(QByteArray, content);
    const TDisplaySettingsRead read = ReadDisplaySettings(Write(content));
    QVERIFY2(read.setup, qPrintable(read.error));
    QFETCH(TCharacterRom, rom);
    QCOMPARE(read.setup->rom, rom);
}

void TDisplaySettingsTest::bad_data() {
    QTest::addColumn<QByteArray>("content");
    // The message after the file's path.
    QTest::addColumn<QString>("says");

    QTest::newRow("unknown module")
        << MailGroups + "[display]\nmodule=16x3\n"
        << "[display] module must be one of 16x1, 16x2, 20x2, 20x4 or 40x2, not \"16x3\"";
    // Values are matched with their case: 20x4 is accepted in good_data, 20X4 is not.
    QTest::newRow("module in the wrong case")
        << QByteArray("[display]\nmodule=20X4\n")
        << "[display] module must be one of 16x1, 16x2, 20x2, 20x4 or 40x2, not \"20X4\"";
    // The file's own text, quoted in the error, reaches the terminal cleaned.
    QTest::newRow("control character in a value")
        << QByteArray("[display]\nmodule=\x1b[2J\n")
        << "[display] module must be one of 16x1, 16x2, 20x2, 20x4 or 40x2, not \"?[2J\"";
    QTest::newRow("unknown mail details")
        << QByteArray("[display]\nmail_details=sender\n")
        << "[display] mail_details must be sender_subject or count_only, not \"sender\"";
    QTest::newRow("unknown ROM") << QByteArray("[display]\nrom=a01\n")
                                 << "[display] rom must be a00 or a02, not \"a01\"";
    QTest::newRow("ROM in the datasheet's case")
        << QByteArray("[display]\nrom=A02\n") << "[display] rom must be a00 or a02, not \"A02\"";
    // Both values are filled in here. With description left empty, as in good_data, the same
    // serial is accepted.
    QTest::newRow("both description and serial")
        << QByteArray("[device]\ndescription=FT232R USB UART\nserial=A50285BI\n")
        << "[device] description and [device] serial name the chip twice: keep one of them";
    // An unknown key in a group the reader owns is an error, so a misspelling cannot quietly leave
    // the default chip in use.
    QTest::newRow("misspelt device key")
        << QByteArray("[device]\nserial_number=A50285BI\n") << "unknown key [device] serial_number";
    QTest::newRow("misspelt display key")
        << QByteArray("[display]\nmodel=20x4\n") << "unknown key [display] model";
    QTest::newRow("unquoted comma")
        << QByteArray("[device]\ndescription=Wyświetlacz, kuchnia\n")
        << "[device] description holds a ',', which splits it: put the whole value in double "
           "quotes";
    QTest::newRow("not INI") << QByteArray("[display]\nmodule 20x4\n") << "is not an INI file";
    // A complete wiring to which rows append one more line. It leaves only bit 2 free, so a row
    // that adds rw=2 clashes with no other line and fails for its key alone.
    const QByteArray ownCable = "[wiring]\ne=0\nrs=1\nbacklight=3\nd4=4\nd5=5\nd6=6\nd7=7\n";
    // d7=0 repeats the bit of e=0. The message names the later key first, then the one that
    // already holds the bit.
    QTest::newRow("a bit used twice")
        << QByteArray("[wiring]\ne=0\nrs=1\nbacklight=3\nd4=4\nd5=5\nd6=6\nd7=0\n")
        << "[wiring] d7 uses bit 0, as e does";
    // 8 is the first number past the port's eight bits, 0 to 7.
    QTest::newRow("a bit outside the port")
        << QByteArray("[wiring]\ne=0\nrs=1\nbacklight=8\nd4=4\nd5=5\nd6=6\nd7=7\n")
        << "[wiring] backlight must be a bit number from 0 to 7, not \"8\"";
    // Once a wiring is begun, it must be whole: d5 is not filled in from the default, even though
    // bit 5 is still free.
    QTest::newRow("a line left out")
        << QByteArray("[wiring]\ne=0\nrs=1\nbacklight=3\nd4=4\nd6=6\nd7=7\n")
        << "[wiring] d5 is missing: the wiring names the bit of each of e, rs, backlight, d4, d5, "
           "d6, d7";
    QTest::newRow("an unknown polarity")
        << ownCable + "backlight_active=inverted\n"
        << "[wiring] backlight_active must be low, high or none, not \"inverted\"";
    // The shared wiring already has backlight=3, so adding none makes the two lines contradict
    // each other.
    QTest::newRow("a bit for a backlight that is not switched")
        << ownCable + "backlight_active=none\n"
        << "[wiring] backlight takes no bit when backlight_active is none: leave it out";
    QTest::newRow("misspelt wiring key") << ownCable + "rw=2\n"
                                         << "unknown key [wiring] rw";
}

void TDisplaySettingsTest::wiring_data() {
    QTest::addColumn<QByteArray>("content");
    // The wiring read, as the capture and ftlcd-send --wiring write it.
    QTest::addColumn<QString>("wiring");

    // The default has the same bits as ownCable in bad_data, with the backlight active when low.
    const QString own = "e=0,rs=1,backlight=3,d4=4,d5=5,d6=6,d7=7,backlight_active=low";
    QTest::newRow("no group") << MailGroups << own;
    // Keys without values count as unset, so this group is taken as no wiring at all and not as
    // one with lines missing.
    QTest::newRow("an empty group, as a fresh file has it")
        << QByteArray("[wiring]\ne=\nrs=\nbacklight_active=\n") << own;
    // The file gives rs before e, but the expected text starts with e: the list has a fixed order,
    // whatever the file's.
    QTest::newRow("RS on 2, E on 3, the backlight on 1 switched on when high")
        << QByteArray(
               "[wiring]\nrs=2\ne=3\nbacklight=1\nbacklight_active=high\n"
               "d4=4\nd5=5\nd6=6\nd7=7\n")
        << "e=3,rs=2,backlight=1,d4=4,d5=5,d6=6,d7=7,backlight_active=high";
    // With none, backlight is absent from the file and from the text read back; the other six
    // lines use bits 0 to 3, 6 and 7.
    QTest::newRow("no backlight, the data lines on the low bits")
        << QByteArray("[wiring]\ne=6\nrs=7\nd4=0\nd5=1\nd6=2\nd7=3\nbacklight_active=none\n")
        << "e=6,rs=7,d4=0,d5=1,d6=2,d7=3,backlight_active=none";
}

void TDisplaySettingsTest::wiring() {
    QFETCH(QByteArray, content);
    QFETCH(QString, wiring);
    const TDisplaySettingsRead read = ReadDisplaySettings(Write(content));
    QVERIFY2(read.setup, qPrintable(read.error));
    // Comparing the written form checks all the bits and the polarity at once, and a mismatch
    // prints both wirings in full.
    QCOMPARE(CableWiringList(read.setup->wiring), wiring);
}

void TDisplaySettingsTest::bad() {
    QFETCH(QByteArray, content);
    QFETCH(QString, says);
    const TDisplaySettingsRead read = ReadDisplaySettings(Write(content));
    // One bad key withholds the whole setup; no partly read settings are handed on.
    QVERIFY(!read.setup);
    // The whole message is compared, so it must begin with the path of the file and may add
    // nothing after the expected words.
    QCOMPARE(read.error, Path() + ": " + says);
}

void TDisplaySettingsTest::missingFileGivesTheDefaults() {
    // The folder none is never made, so the path lacks its folder as well as its file. That still
    // counts as a good read with defaults.
    const TDisplaySettingsRead read = ReadDisplaySettings(FFolder.path() + "/none/ftlcd.conf");
    QVERIFY2(read.setup, qPrintable(read.error));
    QCOMPARE(read.setup->openBy, TFtLcd::OpenByDescription);
    QCOMPARE(read.setup->device, QByteArray("usb_lcd_driver"));
    QCOMPARE(read.setup->moduleName, QString("16x1"));
    QVERIFY(read.setup->mailDetails);
    // Making the file is the mail watch's business.
    QVERIFY(!QFile::exists(FFolder.path() + "/none"));
}

void TDisplaySettingsTest::simulatedChipStandsInForTheConfiguredOne_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("found");

    const QByteArray description = "[device]\ndescription=FT232R USB UART\n";
    const QByteArray serial = "[device]\nserial=A50285BI\n";
    // An empty file: writing no bytes matches the content's size of 0, so Write still returns the
    // path.
    QTest::newRow("the default chip") << QByteArray() << QStringList{"--simulate"} << true;
    QTest::newRow("a configured description") << description << QStringList{"--simulate"} << true;
    QTest::newRow("a configured serial number") << serial << QStringList{"--simulate"} << true;
    // A configured description must replace only the description: the chip is opened here by
    // serial number, and open compares that with FTLCDSIM.
    QTest::newRow("the simulated chip's own serial number beside a configured description")
        << description << QStringList{"--simulate", "--serial", "FTLCDSIM"} << true;
    // An option that names another chip shows what a run on hardware would.
    QTest::newRow("another chip by option")
        << description << QStringList{"--simulate", "--description", "usb_lcd_driver"} << false;
    QTest::newRow("another serial number by option")
        << serial << QStringList{"--simulate", "--serial", "NOPE"} << false;
}

// What the window does with the run's settings and options, against the simulated chip.
void TDisplaySettingsTest::simulatedChipStandsInForTheConfiguredOne() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, arguments);
    QFETCH(bool, found);
    TAppOptions options;
    QString message;
    // The arguments start with the first option, without a program name.
    QCOMPARE(ParseAppOptions(arguments, options, message), TParseOutcome::Run);
    const TDisplaySettingsRead read = ReadDisplaySettings(Write(content));
    QVERIFY2(read.setup, qPrintable(read.error));
    const TDisplaySetup setup = ChosenSetup(options, *read.setup);

    QString error;
    // Declared before the chip, which keeps a reference to it: locals are destroyed in reverse
    // order, so the module outlives its backend.
    const auto module =
        TLcdModule::create(setup.moduleName, TFt232Port::DefaultClockFactor, HostClockNs(), error);
    QVERIFY2(module, qPrintable(error));
    // The identity comes from the file's settings, while the open below uses the setup with the
    // options applied. Built from the same setup as the open, the chip would take on whatever name
    // an option gave, and the rows that expect no chip could not fail.
    TSimulatedBackend chip(*module, SimulatedStandIn(*read.setup));
    TFtHandle handle = 0;
    // The chip is new and not yet open, so it cannot be busy: a failure here means that the name
    // did not match.
    QCOMPARE(!chip.open(setup.openBy, setup.device, handle).failed(), found);
}

// Runs the slots under a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TDisplaySettingsTest)
#include "display_settings_test.moc"

// ftlcd's options: what runs, what only prints, and which mistakes stop the start.
#include "app/main_options.h"

#include <QTest>

namespace {

// An option not given.
const QString None;

}  // namespace

// Feeds argument lists to ParseAppOptions and checks its outcome, the options it fills and the
// message it writes, without starting the program. Each test slot is paired with a _data slot of
// the same name, which Qt Test calls first to build a table; the test then runs once per row and
// reads the columns by name. Every run begins with a fresh TAppOptions and message, so no row
// depends on another. Column names and types must agree within a pair, as a mismatch shows up only
// at run time.
class TMainOptionsTest : public QObject {
    Q_OBJECT

  private slots:
    void run_data();
    void run();
    void chosenRun_data();
    void chosenRun();
    void optionsBeatSettings_data();
    void optionsBeatSettings();
    void printsOnly_data();
    void printsOnly();
    void usageError_data();
    void usageError();
};

// Rows that must parse to TParseOutcome::Run. The values streamed into a row fill the columns in
// the order they were added, so a new column needs a value at the same place in every row.
void TMainOptionsTest::run_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("simulate");
    // Empty: not given, the settings file's holds.
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("capturePath");

    QTest::newRow("none: the real chip") << QStringList{} << false << None << None << None << None;
    QTest::newRow("simulate: the settings' module")
        << QStringList{"--simulate"} << true << None << None << None << None;
    QTest::newRow("module after simulate")
        << QStringList{"--simulate", "--module", "20x4"} << true << "20x4" << None << None << None;
    // The same two options as in the row before, the other way round: the result must not depend
    // on their order.
    QTest::newRow("module before simulate")
        << QStringList{"--module", "40x2", "--simulate"} << true << "40x2" << None << None << None;
    QTest::newRow("module of the real chip")
        << QStringList{"--module", "16x2"} << false << "16x2" << None << None << None;
    QTest::newRow("chip by its description") << QStringList{"--description", "FT232R USB UART"}
                                             << false << None << "FT232R USB UART" << None << None;
    // Choosing a chip and simulating are independent: the serial number must be kept although
    // --simulate is given too.
    QTest::newRow("chip by its serial number, simulated")
        << QStringList{"--serial", "A50285BI", "--simulate", "--module", "20x4"} << true << "20x4"
        << None << "A50285BI" << None;
    QTest::newRow("capture of the real chip") << QStringList{"--capture", "session.jsonl"} << false
                                              << None << None << None << "session.jsonl";
    // The word after --capture is taken as its value whatever it looks like, so simulate stays
    // false and the path is "--simulate".
    QTest::newRow("a path that looks like an option")
        << QStringList{"--capture", "--simulate"} << false << None << None << None << "--simulate";
}

void TMainOptionsTest::run() {
    QFETCH(QStringList, arguments);
    TAppOptions options;
    QString message;
    QCOMPARE(ParseAppOptions(arguments, options, message), TParseOutcome::Run);
    QFETCH(bool, simulate);
    QFETCH(QString, module);
    QFETCH(QString, description);
    QFETCH(QString, serial);
    QFETCH(QString, capturePath);
    QCOMPARE(options.simulate, simulate);
    // An option not given becomes an empty string here, which compares equal to the None of its
    // row.
    QCOMPARE(options.moduleName.value_or(QString()), module);
    // A device is expected exactly when the row names one: "--module 16x2" leaves both columns
    // empty and must leave the device unset, while "--serial A50285BI" must set it.
    QCOMPARE(options.device.has_value(), !description.isEmpty() || !serial.isEmpty());
    if (options.device) {
        // A row fills at most one of the two columns, so an empty serial number here means the
        // chip was named by its description.
        QCOMPARE(options.device->openBy,
                 serial.isEmpty() ? TFtLcd::OpenByDescription : TFtLcd::OpenBySerialNumber);
        QCOMPARE(options.device->name, (serial.isEmpty() ? description : serial).toUtf8());
    }
    QCOMPARE(options.capturePath, capturePath);
}

void TMainOptionsTest::chosenRun_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<TAppRun>("run");

    QTest::newRow("the window") << QStringList{"--simulate"} << TAppRun::Window;
    // --minimized chooses no run of its own; the window stays the default.
    QTest::newRow("the window in the tray") << QStringList{"--minimized"} << TAppRun::Window;
    QTest::newRow("one check") << QStringList{"--check-mail"} << TAppRun::CheckMail;
    // --serial and --capture are both accepted beside --watch, whereas --acknowledge with
    // --capture is a usage error below.
    QTest::newRow("the watch on its chip")
        << QStringList{"--watch", "--serial", "A50285BI", "--capture", "watch.jsonl"}
        << TAppRun::Watch;
    QTest::newRow("OK of the simulated chip's watch")
        << QStringList{"--simulate", "--acknowledge"} << TAppRun::Acknowledge;
    QTest::newRow("CLR") << QStringList{"--reset"} << TAppRun::Reset;
}

void TMainOptionsTest::chosenRun() {
    QFETCH(QStringList, arguments);
    TAppOptions options;
    QString message;
    QCOMPARE(ParseAppOptions(arguments, options, message), TParseOutcome::Run);
    // QTEST fetches the column "run" itself, so no QFETCH is needed for it.
    QTEST(options.run, "run");
}

void TMainOptionsTest::optionsBeatSettings_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<TFtLcd::TDeviceOpenBy>("openBy");
    // Rows wrap these values in QByteArray because Qt Test stores a bare literal as a QString,
    // which would not match this column.
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<QString>("module");

    // The settings: the chip by its serial number, a 20x4 module.
    QTest::newRow("no option: the settings")
        << QStringList{} << TFtLcd::OpenBySerialNumber << QByteArray("A50285BI") << "20x4";
    // The way to open and the name must change together; the module, not named by an option, stays
    // the settings' 20x4.
    QTest::newRow("a description instead of the serial number")
        << QStringList{"--description", "usb_lcd_driver"} << TFtLcd::OpenByDescription
        << QByteArray("usb_lcd_driver") << "20x4";
    QTest::newRow("another serial number")
        << QStringList{"--serial", "FTLCDSIM"} << TFtLcd::OpenBySerialNumber
        << QByteArray("FTLCDSIM") << "20x4";
    QTest::newRow("another module")
        << QStringList{"--simulate", "--module", "16x2"} << TFtLcd::OpenBySerialNumber
        << QByteArray("A50285BI") << "16x2";
}

void TMainOptionsTest::optionsBeatSettings() {
    QFETCH(QStringList, arguments);
    TAppOptions options;
    QString message;
    QCOMPARE(ParseAppOptions(arguments, options, message), TParseOutcome::Run);
    const TDisplaySetup settings{TFtLcd::OpenBySerialNumber, "A50285BI", "20x4"};
    // Works on the parsed options, so the parse has to succeed first. What no option names is
    // taken from the settings.
    const TDisplaySetup chosen = ChosenSetup(options, settings);
    QFETCH(TFtLcd::TDeviceOpenBy, openBy);
    QFETCH(QByteArray, device);
    QFETCH(QString, module);
    QCOMPARE(chosen.openBy, openBy);
    QCOMPARE(chosen.device, device);
    QCOMPARE(chosen.moduleName, module);
}

void TMainOptionsTest::printsOnly_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<TParseOutcome>("start");
    QTest::addColumn<QString>("beginning");

    QTest::newRow("help") << QStringList{"--help"} << TParseOutcome::Help << "Usage: ftlcd ";
    QTest::newRow("short help") << QStringList{"-h"} << TParseOutcome::Help << "Usage: ftlcd ";
    // The unknown option comes first and help is still the outcome, so parsing must not give up at
    // the first mistake.
    QTest::newRow("help wins over a mistake")
        << QStringList{"--bogus", "--help"} << TParseOutcome::Help << "Usage: ftlcd ";
    // FTLCD_VERSION is joined to its neighbours by the compiler and must therefore be a string
    // literal.
    QTest::newRow("version") << QStringList{"--simulate", "--version"} << TParseOutcome::Version
                             << "ftlcd " FTLCD_VERSION "\n";
}

void TMainOptionsTest::printsOnly() {
    QFETCH(QStringList, arguments);
    QFETCH(TParseOutcome, start);
    QFETCH(QString, beginning);
    TAppOptions options;
    QString message;
    QCOMPARE(ParseAppOptions(arguments, options, message), start);
    // Only the beginning is compared, so the help text can grow without touching the rows.
    QVERIFY2(message.startsWith(beginning), qPrintable(message));
}

// The column "says" holds the start of the message after its "ftlcd: " prefix.
void TMainOptionsTest::usageError_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("says");

    QTest::newRow("unknown option")
        << QStringList{"--simulated"} << "unknown option \"--simulated\"";
    QTest::newRow("a bare word") << QStringList{"16x2"} << "unknown option \"16x2\"";
    QTest::newRow("module without a value")
        << QStringList{"--simulate", "--module"} << "--module needs a value";
    QTest::newRow("capture without a value")
        << QStringList{"--capture"} << "--capture needs a value";
    QTest::newRow("unknown module")
        << QStringList{"--simulate", "--module", "16x4"} << "--module must be one of";
    // Module names are case-sensitive: 16x2 is accepted above, 16X2 is not.
    QTest::newRow("module in the wrong case")
        << QStringList{"--simulate", "--module", "16X2"} << "--module must be one of";
    QTest::newRow("description and serial number")
        << QStringList{"--description", "usb_lcd_driver", "--serial", "A50285BI"}
        << "give either --description or --serial, once";
    // Repeating one of the two options is refused with the same message as mixing them; the last
    // one does not win.
    QTest::newRow("serial number twice")
        << QStringList{"--serial", "A50285BI", "--serial", "FTLCDSIM"}
        << "give either --description or --serial, once";
    QTest::newRow("description without a value")
        << QStringList{"--description"} << "--description needs a value";
    // Would read as "no capture".
    QTest::newRow("empty capture name")
        << QStringList{"--simulate", "--capture", ""} << "--capture needs a file name";
    // The part before the equals sign is recognised, so the message names the flag instead of
    // calling the whole word unknown.
    QTest::newRow("value of a flag") << QStringList{"--simulate=1"} << "--simulate takes no value";
    QTest::newRow("two runs") << QStringList{"--watch", "--reset"}
                              << "give one of --watch, --acknowledge, --reset and --check-mail";
    QTest::newRow("the watch in the tray")
        << QStringList{"--watch", "--minimized"} << "--minimized is for the window";
    QTest::newRow("a capture of a call to the watch")
        << QStringList{"--acknowledge", "--capture", "ok.jsonl"}
        << "--capture is for the window and --watch";
    // -h is the short option accepted above; a longer word after one dash is neither split into
    // letters nor read as --simulate.
    QTest::newRow("a single-dash word")
        << QStringList{"-simulate"} << "unknown option \"-simulate\"";
}

void TMainOptionsTest::usageError() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, says);
    TAppOptions options;
    QString message;
    QCOMPARE(ParseAppOptions(arguments, options, message), TParseOutcome::UsageError);
    QVERIFY2(message.startsWith("ftlcd: " + says), qPrintable(message));
    QVERIFY2(message.endsWith("\nTry ftlcd --help.\n"), qPrintable(message));
    // One line for the mistake and one for the hint: a mistake that spilled onto a second line
    // would make three line ends.
    QCOMPARE(message.count('\n'), 2);
}

// Runs without an application object, so the code under test must not need one.
QTEST_APPLESS_MAIN(TMainOptionsTest)
#include "main_options_test.moc"

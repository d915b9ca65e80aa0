// ftlcd's options: what runs, what only prints, and which mistakes stop the start.
#include "app/main_options.h"

#include <QTest>

class TMainOptionsTest : public QObject {
    Q_OBJECT

  private slots:
    void run_data();
    void run();
    void printsOnly_data();
    void printsOnly();
    void usageError_data();
    void usageError();
};

void TMainOptionsTest::run_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("simulate");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("capturePath");

    QTest::newRow("none: the real chip") << QStringList{} << false << "16x1"
                                         << "";
    QTest::newRow("simulate: the window's own module")
        << QStringList{"--simulate"} << true << "16x1"
        << "";
    QTest::newRow("module after simulate")
        << QStringList{"--simulate", "--module", "20x4"} << true << "20x4"
        << "";
    QTest::newRow("module before simulate")
        << QStringList{"--module", "40x2", "--simulate"} << true << "40x2"
        << "";
    QTest::newRow("capture of the real chip")
        << QStringList{"--capture", "session.jsonl"} << false << "16x1"
        << "session.jsonl";
    QTest::newRow("a path that looks like an option")
        << QStringList{"--capture", "--simulate"} << false << "16x1"
        << "--simulate";
}

void TMainOptionsTest::run() {
    QFETCH(QStringList, arguments);
    TAppOptions options;
    QString message;
    QCOMPARE(ParseAppOptions(arguments, options, message), TParseOutcome::Run);
    QFETCH(bool, simulate);
    QFETCH(QString, module);
    QFETCH(QString, capturePath);
    QCOMPARE(options.simulate, simulate);
    QCOMPARE(options.moduleName, module);
    QCOMPARE(options.capturePath, capturePath);
}

void TMainOptionsTest::printsOnly_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<TParseOutcome>("start");
    QTest::addColumn<QString>("beginning");

    QTest::newRow("help") << QStringList{"--help"} << TParseOutcome::Help << "Usage: ftlcd ";
    QTest::newRow("short help") << QStringList{"-h"} << TParseOutcome::Help << "Usage: ftlcd ";
    QTest::newRow("help wins over a mistake")
        << QStringList{"--bogus", "--help"} << TParseOutcome::Help << "Usage: ftlcd ";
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
    QVERIFY2(message.startsWith(beginning), qPrintable(message));
}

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
    QTest::newRow("module in the wrong case")
        << QStringList{"--simulate", "--module", "16X2"} << "--module must be one of";
    QTest::newRow("module of the real chip")
        << QStringList{"--module", "16x2"} << "--module needs --simulate";
    // Would read as "no capture".
    QTest::newRow("empty capture name")
        << QStringList{"--simulate", "--capture", ""} << "--capture needs a file name";
    QTest::newRow("value of a flag") << QStringList{"--simulate=1"} << "--simulate takes no value";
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
    QCOMPARE(message.count('\n'), 2);
}

QTEST_APPLESS_MAIN(TMainOptionsTest)
#include "main_options_test.moc"

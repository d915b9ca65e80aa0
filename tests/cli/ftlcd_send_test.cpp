// ftlcd-send as a user runs it: exit status, messages, and what reaches the chip.
#include <gtest/gtest.h>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr long long Ms = 1000 * 1000;

struct TRun {
    int status = -1;
    QString out;
    QString err;
};

TRun run(const QStringList& arguments) {
    QProcess process;
    process.start(FTLCD_SEND, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

std::vector<QJsonObject> readCapture(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<QJsonObject> lines;
    while (!file.atEnd()) lines.push_back(QJsonDocument::fromJson(file.readLine()).object());
    return lines;
}

TEST(FtlcdSend, SimulatedSessionWritesThePreparationAndTheText) {
    QTemporaryDir dir;
    const QString capture = dir.filePath("out.jsonl");
    const TRun result = run({"--simulate", "--capture", capture, "--text", "ABC"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();

    const std::vector<QJsonObject> lines = readCapture(capture);
    std::vector<QString> ops;
    for (const QJsonObject& line : lines) ops.push_back(line["op"].toString());
    ASSERT_EQ(ops, (std::vector<QString>{"open", "baud", "bitmode", "write", "write", "write",
                                         "write", "close"}));
    EXPECT_EQ(lines[0]["name"], "usb_lcd_driver");
    const qsizetype sizes[] = {64, 277, 832, 832};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[3 + i]["data"].toString().size() / 2, sizes[i]);
        EXPECT_FALSE(lines[3 + i]["failed"].toBool());
    }
    auto t = [&lines](int i) { return lines[i]["t"].toInteger(); };
    EXPECT_GE(t(3) - t(2), 20 * Ms);
    EXPECT_GE(t(4) - t(3), 1 * Ms);
    EXPECT_GE(t(5) - t(4), 2 * Ms);
}

TEST(FtlcdSend, BacklightGlyphsAndTextGoInThatOrder) {
    QTemporaryDir dir;
    const QString capture = dir.filePath("out.jsonl");
    const TRun result = run({"--simulate", "--capture", capture, "--text", "X", "--glyphs",
                             "polish", "--backlight", "on", "--clear"});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();

    std::vector<qsizetype> sizes;
    for (const QJsonObject& line : readCapture(capture)) {
        if (line["op"] == "write") sizes.push_back(line["data"].toString().size() / 2);
    }
    EXPECT_EQ(sizes, (std::vector<qsizetype>{64, 277, 832, 1, 2992, 832, 832}));
}

TEST(FtlcdSend, AbsentDeviceIsReportedWithStatusTwo) {
    const TRun result = run({"--description", "no such display", "--text", "ABC"});
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.contains("Device inaccessible")) << result.err.toStdString();
}

TEST(FtlcdSend, UsageErrorSendsNothing) {
    QTemporaryDir dir;
    const QString capture = dir.filePath("out.jsonl");
    const TRun result = run({"--simulate", "--capture", capture, "--text", "\u2713"});
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.contains("Windows-1250")) << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(capture));
}

TEST(FtlcdSend, UnwritableCaptureIsAnErrorBeforeAnyCall) {
    const TRun result = run({"--simulate", "--capture", "/nonexistent/out.jsonl"});
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.contains("/nonexistent/out.jsonl")) << result.err.toStdString();
}

// Qt reads arguments as UTF-8 whatever the locale: a name that is not would reach the file
// system with U+FFFD in its place, and could open another file than the one named.
TEST(FtlcdSend, AFileNameThatIsNotUtf8IsRefusedNotChanged) {
    QTemporaryDir dir;
    QFile other(dir.filePath(QString::fromUtf8("\uFFFD.bin")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(QByteArray(64, '\x1F'));
    other.close();
    for (const char* locale : {"C.UTF-8", "C"}) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LC_ALL", locale);
        process.setProcessEnvironment(environment);
        // Only a shell passes the byte 0xFF on as it is.
        process.start("/bin/sh",
                      {"-c", R"(exec "$0" --simulate --glyphs "$1/$(printf '\377').bin")",
                       FTLCD_SEND, dir.path()});
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), 2) << locale << ": " << err.toStdString();
        EXPECT_TRUE(err.startsWith("ftlcd-send: argument 3")) << err.toStdString();
        EXPECT_TRUE(err.contains("\\xff.bin")) << err.toStdString();
    }
}

TEST(FtlcdSend, HelpPrintsTheUsage) {
    const TRun result = run({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.startsWith("Usage: ftlcd-send")) << result.out.toStdString();

    const TRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "ftlcd-send " FTLCD_VERSION "\n");
}

}  // namespace

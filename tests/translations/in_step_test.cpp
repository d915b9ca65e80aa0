// The window's Polish in step with the sources: lupdate, run over the sources into a copy of
// the translations file as a developer would run it, finds no text the file lacks, none whose
// Polish is unfinished and none the sources no longer mark. The check itself is tried on small
// sources of its own.
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// A message by its context and source text, and whether it has its translation.
using TMessages = QMap<QString, bool>;

TMessages MessagesIn(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = path + ": " + file.errorString();
        return {};
    }
    TMessages messages;
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            // unfinished, vanished or obsolete: no Polish the window could show
            const bool finished = xml.attributes().value("type").isEmpty();
            messages[context + ": " + source] = finished && !xml.readElementText().isEmpty();
        }
    }
    if (xml.hasError()) error = path + ": " + xml.errorString();
    return messages;
}

// What lupdate over sources would change in the translations file, one line per text, named.
QStringList OutOfStep(const QString& translations, const QString& sources) {
    QTemporaryDir folder;
    const QString copy = folder.filePath("copy.ts");
    if (!QFile::copy(translations, copy)) return {"cannot copy " + translations};
    QProcess lupdate;
    lupdate.start(LUPDATE, {"-no-obsolete", "-locations", "none", "-source-language", "en",
                            "-target-language", "pl", sources, "-ts", copy});
    if (!lupdate.waitForFinished(60000) || lupdate.exitCode() != 0) {
        return {"lupdate failed: " + lupdate.readAllStandardError()};
    }
    QString error;
    const TMessages kept = MessagesIn(translations, error);
    const TMessages updated = MessagesIn(copy, error);
    if (!error.isEmpty()) return {error};
    QStringList changes;
    for (auto message = updated.begin(); message != updated.end(); ++message) {
        if (!kept.contains(message.key())) {
            changes << "missing: " + message.key();
        } else if (!message.value()) {
            changes << "unfinished: " + message.key();
        }
    }
    for (auto message = kept.begin(); message != kept.end(); ++message) {
        if (!updated.contains(message.key())) changes << "no longer marked: " + message.key();
    }
    return changes;
}

constexpr char SampleSource[] =
    "#include <QCoreApplication>\n"
    "QString Kept() { return QCoreApplication::translate(\"TSample\", \"kept\"); }\n"
    "QString Added() { return QCoreApplication::translate(\"TSample\", \"added\"); }\n";

// A translations file of the sample's context with these messages, each "source" or
// "source|unfinished".
QByteArray SampleTranslations(const QStringList& messages) {
    QByteArray ts =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
        "<TS version=\"2.1\" language=\"pl\" sourcelanguage=\"en\">\n<context>\n"
        "    <name>TSample</name>\n";
    for (const QString& message : messages) {
        const QByteArray source = message.section('|', 0, 0).toUtf8();
        ts += "    <message>\n        <source>" + source + "</source>\n";
        ts += message.endsWith("|unfinished")
                  ? "        <translation type=\"unfinished\"></translation>\n"
                  : "        <translation>" + source + "</translation>\n";
        ts += "    </message>\n";
    }
    return ts + "</context>\n</TS>\n";
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

class TInStepTest : public QObject {
    Q_OBJECT

  private slots:
    void findsWhatIsOutOfStep_data();
    void findsWhatIsOutOfStep();
    void ftlcdsPolishIsInStep();
};

void TInStepTest::findsWhatIsOutOfStep_data() {
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("changes");

    QTest::newRow("in step") << QStringList{"kept", "added"} << QStringList{};
    QTest::newRow("a new text") << QStringList{"kept"} << QStringList{"missing: TSample: added"};
    QTest::newRow("a text without its translation")
        << QStringList{"kept", "added|unfinished"} << QStringList{"unfinished: TSample: added"};
    QTest::newRow("a text the sources dropped")
        << QStringList{"kept", "added", "dropped"}
        << QStringList{"no longer marked: TSample: dropped"};
}

void TInStepTest::findsWhatIsOutOfStep() {
    QFETCH(QStringList, messages);
    QFETCH(QStringList, changes);
    QTemporaryDir sources;
    QTemporaryDir translations;
    const QString file = translations.filePath("sample_pl.ts");
    QVERIFY(Write(sources.filePath("sample.cpp"), SampleSource));
    QVERIFY(Write(file, SampleTranslations(messages)));
    QCOMPARE(OutOfStep(file, sources.path()), changes);
}

void TInStepTest::ftlcdsPolishIsInStep() {
    const QStringList changes = OutOfStep(FTLCD_TRANSLATIONS, FTLCD_SOURCES);
    QVERIFY2(changes.isEmpty(),
             qPrintable("translations/ftlcd_pl.ts is out of step with src/ (docs/window.md "
                        "says how to bring it in step):\n  " +
                        changes.join("\n  ")));
}

QTEST_GUILESS_MAIN(TInStepTest)
#include "in_step_test.moc"

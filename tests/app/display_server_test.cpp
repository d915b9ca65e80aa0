// Whether ftlcd's window can be made, asked of the display servers Qt's platform would start
// on before it aborts the program: real X servers, and a Unix socket where a compositor's is.
#include "app/window/display_server.h"
#include "test_display.h"

#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The names the answer depends on; those a case does not give are unset.
constexpr const char* DisplayNames[] = {"QT_QPA_PLATFORM", "DISPLAY",          "WAYLAND_DISPLAY",
                                        "WAYLAND_SOCKET",  "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"};

}  // namespace

class TDisplayServerTest : public QObject {
    Q_OBJECT

  private slots:
    void namesTheServersThatDoNotAnswer_data();
    void namesTheServersThatDoNotAnswer();

  private:
    const TTestDisplay FLive;
};

void TDisplayServerTest::namesTheServersThatDoNotAnswer_data() {
    // NAME=VALUE; in the values, LIVE is an X server that answers, DEAD a display without one,
    // RUNTIME a folder whose socket "compositor" answers.
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("problem");

    QTest::newRow("nothing named")
        << QStringList{} << "no display server (DISPLAY and WAYLAND_DISPLAY are empty)";
    QTest::newRow("an X server that answers") << QStringList{"DISPLAY=LIVE"} << "";
    QTest::newRow("an X server that does not")
        << QStringList{"DISPLAY=DEAD"} << "cannot connect to the display server DISPLAY=DEAD";
    QTest::newRow("X named, with options")
        << QStringList{"QT_QPA_PLATFORM=xcb:nograb", "DISPLAY=DEAD"}
        << "cannot connect to the display server DISPLAY=DEAD";
    QTest::newRow("X, then offscreen")
        << QStringList{"QT_QPA_PLATFORM=xcb;offscreen", "DISPLAY=DEAD"} << "";
    QTest::newRow("offscreen needs no server")
        << QStringList{"QT_QPA_PLATFORM=offscreen", "DISPLAY=DEAD"} << "";
    QTest::newRow("a compositor that answers")
        << QStringList{"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=RUNTIME",
                       "WAYLAND_DISPLAY=compositor"}
        << "";
    QTest::newRow("a compositor by its path")
        << QStringList{"QT_QPA_PLATFORM=wayland-egl", "WAYLAND_DISPLAY=RUNTIME/compositor"} << "";
    QTest::newRow("a compositor's socket that leads nowhere")
        << QStringList{"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=RUNTIME",
                       "WAYLAND_DISPLAY=nowhere"}
        << "cannot connect to the display server WAYLAND_DISPLAY=nowhere";
    QTest::newRow("a compositor's name without a runtime folder")
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=compositor"}
        << "cannot connect to the display server WAYLAND_DISPLAY=compositor";
    QTest::newRow("the default compositor")
        << QStringList{"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=RUNTIME"}
        << "cannot connect to the display server WAYLAND_DISPLAY=wayland-0";
    QTest::newRow("a compositor's socket already open")
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_SOCKET=3"} << "";
    // Qt tries the compositor, then the X server.
    QTest::newRow("a Wayland session, neither answering")
        << QStringList{"XDG_SESSION_TYPE=wayland", "XDG_RUNTIME_DIR=RUNTIME",
                       "WAYLAND_DISPLAY=nowhere", "DISPLAY=DEAD"}
        << "cannot connect to the display server WAYLAND_DISPLAY=nowhere or DISPLAY=DEAD";
    QTest::newRow("a Wayland session, its compositor answering")
        << QStringList{"XDG_SESSION_TYPE=wayland", "XDG_RUNTIME_DIR=RUNTIME",
                       "WAYLAND_DISPLAY=compositor", "DISPLAY=DEAD"}
        << "";
    // Outside one, Qt starts on X alone.
    QTest::newRow("a compositor outside a Wayland session")
        << QStringList{"XDG_RUNTIME_DIR=RUNTIME", "WAYLAND_DISPLAY=compositor"}
        << "cannot connect to the display server DISPLAY=";
}

void TDisplayServerTest::namesTheServersThatDoNotAnswer() {
    QFETCH(QStringList, environment);
    QFETCH(QString, problem);
    QTemporaryDir runtime;
    QLocalServer compositor;
    QVERIFY(compositor.listen(runtime.filePath("compositor")));
    const auto placed = [&](QString text) {
        return text.replace("LIVE", QString::fromStdString(FLive.Name()))
            .replace("DEAD", DisplayWithoutServer)
            .replace("RUNTIME", runtime.path());
    };
    for (const char* name : DisplayNames) qunsetenv(name);
    for (const QString& entry : environment) {
        qputenv(entry.section('=', 0, 0).toLatin1(), placed(entry.section('=', 1)).toLocal8Bit());
    }
    QCOMPARE(TDisplayServerCheck().problem(), placed(problem));
}

QTEST_APPLESS_MAIN(TDisplayServerTest)
#include "display_server_test.moc"

// The watch's D-Bus interface on a real session bus of its own (dbus-run-session): the service
// in this process or in watch_bus_probe's, the calls as another program makes them.
#include "watch_bus/watch_bus_name.h"
#include "watch_bus/watch_bus_service.h"
#include "watch_bus/watch_call.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The limit holds for each single wait, so a probe that writes in pieces may take longer in total.
constexpr int ProbeWaitMs = 10000;

// watch_bus_probe, built beside this test.
QString ProbePath() {
    // The folder is known only once the application object exists, so this may be called from a
    // running test but not from a static initialiser.
    return QCoreApplication::applicationDirPath() + "/watch_bus_probe";
}

// A line the process writes, waited for.
QString ReadLine(QProcess& process) {
    // Buffered lines are looked for before waiting, because two lines may arrive in one piece and
    // a wait for more would then block for nothing. A time-out, an early exit or a failed start
    // ends the loop, and the returned text makes the caller's comparison show the reason.
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(ProbeWaitMs))
            return "(no line: " + process.errorString() + ")";
    }
    // The loop ends only with a whole line in the buffer, so the one character cut off is its
    // newline.
    return QString::fromUtf8(process.readLine()).chopped(1);
}

// What the probe process is.
enum class TProbeKind { Watch, SlowWatch, Impostor };

// A watch (or what owns its name) in a process of its own, under WatchBusName(key).
class TProbeWatch {
  public:
    // Returns only after the probe's first line. Once that is "ready" the name is owned, so a test
    // may call at once without racing the probe's start.
    explicit TProbeWatch(const QString& key, TProbeKind kind = TProbeKind::Watch) {
        const QStringList arguments = kind == TProbeKind::Watch ? QStringList{"serve", key}
                                      : kind == TProbeKind::SlowWatch
                                          ? QStringList{"serve", key, "--slow"}
                                          : QStringList{"impostor", key};
        // Standard output alone carries the lines the tests read; what the probe writes to
        // standard error shows up among the test's own messages.
        FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FProcess.start(ProbePath(), arguments);
        FFirstLine = ReadLine(FProcess);
    }
    ~TProbeWatch() { End(); }
    // "ready", or "refused: " and why.
    const QString& FirstLine() const { return FFirstLine; }
    // The name of the next control the watch was asked to run.
    QString NextControl() { return ReadLine(FProcess); }
    // May be called early by a test and then again by the destructor, where it finds no process
    // left to kill. Waiting collects the ended child, but the bus may notice the lost connection
    // slightly later.
    void End() {
        FProcess.kill();
        FProcess.waitForFinished();
    }

  private:
    QProcess FProcess;
    QString FFirstLine;
};

// Another program on the bus: a connection of its own, so its calls really cross the bus even to
// the service in this process, waiting in an event loop that lets that service answer.
QDBusConnection OtherProgram() {
    // Qt hands back the connection already open under this name, so every call here shares one
    // connection, and a signal subscription made through it outlives the temporary handle.
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, "watch_bus_test_other");
}

// An error comes back as a message of type ErrorMessage, so callers have to look at the type or
// the arguments of the reply.
QDBusMessage CallFromOtherProgram(const QString& service, const QString& path,
                                  const QString& interface, const QString& method,
                                  const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    return OtherProgram().call(call, QDBus::BlockWithGui);
}

QString OwnerOf(const QString& busName) {
    // The answer is the owner's unique connection name, so two bus names held by one connection
    // compare equal. For a name nobody owns the bus replies with an error, which becomes an empty
    // string here.
    const QDBusReply<QString> owner = OtherProgram().interface()->serviceOwner(busName);
    return owner.isValid() ? owner.value() : QString();
}

// What a PropertiesChanged signal carried.
class TPropertiesChangedRecorder : public QObject {
    Q_OBJECT

  public:
    QString interface;
    QVariantMap changed;
    QStringList invalidated;
    // Counts the signals, while the other fields keep only what the latest one carried.
    int received = 0;

  public slots:
    // The parameters mirror the signal's signature: a string, a map of variants and a list of
    // strings. The slot is looked up by its text at run time, so a change here must be repeated in
    // the SLOT() of the subscription, or connecting fails.
    void Record(const QString& changedInterface, const QVariantMap& changedProperties,
                const QStringList& invalidatedProperties) {
        interface = changedInterface;
        changed = changedProperties;
        invalidated = invalidatedProperties;
        ++received;
    }
};

constexpr char PropertiesInterface[] = "org.freedesktop.DBus.Properties";

}  // namespace

// QtTest runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test it is named after. The tests share one bus, so each uses keys of its own.
class TWatchBusTest : public QObject {
    Q_OBJECT

  private slots:
    void busNameIsTheKeysHash();
    void callsReachTheirControls_data();
    void callsReachTheirControls();
    void countIsAReadOnlyProperty();
    void emptyControlsDoNothing();
    void countChangeIsSignalled();
    void endedServiceLeavesTheBus();
    void takenOrInvalidNameIsRefused();
    void callWithNoOwnerFindsNoWatch();
    void noSessionBus_data();
    void noSessionBus();
    void twoWatchesBothAnswerTheFirstHasTheSharedName();
    void unknownMethodFailsWithTheBusError();
    void slowWatchFailsAfterTheTimeLimit();
    void impostorsWordsAreCleaned();
};

// The name takes the first 16 of the hash's 64 hex digits. The letter w before them keeps the name
// valid for a hash that starts with a digit, which an element of a bus name may not do.
void TWatchBusTest::busNameIsTheKeysHash() {
    // SHA-256 of "abc": ba7816bf8f01cfea 414140de5dae2223...
    QCOMPARE(WatchBusName("abc"), "org.ftlcd.Watch.wba7816bf8f01cfea");
    QVERIFY(WatchBusName("chip one") != WatchBusName("chip two"));
}

// The second column is the word the probe prints when that control runs, so it has to match the
// names given in the probe's Serve.
void TWatchBusTest::callsReachTheirControls_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("control");
    QTest::newRow("Acknowledge") << "Acknowledge"
                                 << "acknowledge";
    QTest::newRow("Reset") << "Reset"
                           << "reset";
    QTest::newRow("CheckNow") << "CheckNow"
                              << "checkNow";
}

void TWatchBusTest::callsReachTheirControls() {
    QFETCH(QString, method);
    QFETCH(QString, control);
    TProbeWatch watch("controls");
    QCOMPARE(watch.FirstLine(), "ready");
    QString error;
    QCOMPARE(CallWatch(WatchBusName("controls"), method, error), TWatchCallOutcome::Done);
    // Done shows only that a reply came. The printed word shows which control ran, so two controls
    // swapped in the service would be caught here.
    QCOMPARE(watch.NextControl(), control);
}

void TWatchBusTest::countIsAReadOnlyProperty() {
    const QString busName = WatchBusName("count");
    // The controls go by position: the first three are left empty and the fourth supplies the
    // count.
    TWatchBusService service({{}, {}, {}, [] { return qint32{42}; }});
    QString error;
    QVERIFY2(service.Register(busName, error), qPrintable(error));

    const QDBusMessage got = CallFromOtherProgram(busName, WatchObjectPath, PropertiesInterface,
                                                  "Get", {WatchInterface, "Count"});
    QCOMPARE(got.type(), QDBusMessage::ReplyMessage);
    // Get wraps the value in a D-Bus variant, which has to be opened before the type inside can be
    // seen.
    const QVariant count = got.arguments().value(0).value<QDBusVariant>().variant();
    // The type is checked by itself because toInt() would also convert a wider integer or a string
    // holding 42.
    QCOMPARE(count.typeId(), QMetaType::Int);
    QCOMPARE(count.toInt(), 42);

    // Set takes its value as a variant. A bare 7 would give the call another signature, and it
    // could then fail for that reason instead of for the property being read-only.
    const QDBusMessage set =
        CallFromOtherProgram(busName, WatchObjectPath, PropertiesInterface, "Set",
                             {WatchInterface, "Count", QVariant::fromValue(QDBusVariant(7))});
    QCOMPARE(set.type(), QDBusMessage::ErrorMessage);

    const QDBusMessage introspected = CallFromOtherProgram(
        busName, WatchObjectPath, "org.freedesktop.DBus.Introspectable", "Introspect");
    const QString xml = introspected.arguments().value(0).toString();
    QVERIFY2(xml.contains(R"(<interface name="org.ftlcd.Watch">)"), qPrintable(xml));
    // The closing quote after read belongs to the text searched for, so a property with access
    // "readwrite" would not match.
    QVERIFY2(xml.contains(R"(<property name="Count" type="i" access="read")"), qPrintable(xml));
    for (const char* method : {"Acknowledge", "Reset", "CheckNow"}) {
        QVERIFY2(xml.contains(QString(R"(<method name="%1")").arg(method)), method);
    }
}

// A service handed no control still answers every call, Count with 0.
void TWatchBusTest::emptyControlsDoNothing() {
    const QString busName = WatchBusName("empty");
    TWatchBusService service({});
    QString error;
    QVERIFY2(service.Register(busName, error), qPrintable(error));
    for (const char* method : {"Acknowledge", "Reset", "CheckNow"}) {
        QCOMPARE(CallFromOtherProgram(busName, WatchObjectPath, WatchInterface, method).type(),
                 QDBusMessage::ReplyMessage);
    }
    const QDBusMessage got = CallFromOtherProgram(busName, WatchObjectPath, PropertiesInterface,
                                                  "Get", {WatchInterface, "Count"});
    QCOMPARE(got.arguments().value(0).value<QDBusVariant>().variant(), QVariant(0));
    // Nothing is compared afterwards: the point is that announcing a change also gets through
    // without a count control to ask.
    service.CountChanged();
}

void TWatchBusTest::countChangeIsSignalled() {
    // Captured by reference, so the service sees whatever value the variable has at the moment it
    // asks.
    qint32 messages = 3;
    TWatchBusService service({{}, {}, {}, [&messages] { return messages; }});
    QString error;
    QVERIFY2(service.Register(WatchBusName("signal"), error), qPrintable(error));
    TPropertiesChangedRecorder recorder;
    // The empty service name accepts the signal from any sender. Subscribing comes before the
    // change because the bus does not keep signals for later listeners.
    QVERIFY(OtherProgram().connect({}, WatchObjectPath, PropertiesInterface, "PropertiesChanged",
                                   &recorder, SLOT(Record(QString, QVariantMap, QStringList))));

    // The count moves from 3 to 5 without the service being told the number, so a 5 in the signal
    // shows that CountChanged() asked the control again.
    messages = 5;
    service.CountChanged();
    // The signal travels over the bus and reaches the slot through the event loop, which this
    // macro keeps running while it retries.
    QTRY_COMPARE(recorder.received, 1);
    QCOMPARE(recorder.interface, WatchInterface);
    QCOMPARE(recorder.changed, (QVariantMap{{"Count", 5}}));
    // Variants holding numbers of different types can compare equal, so the comparison above does
    // not settle that the value is a 32-bit integer.
    QCOMPARE(recorder.changed.value("Count").typeId(), QMetaType::Int);
    // The new value travels in the signal itself, so a listener need not fetch it with Get.
    QVERIFY(recorder.invalidated.isEmpty());
}

void TWatchBusTest::endedServiceLeavesTheBus() {
    const QString busName = WatchBusName("ended");
    // Held by pointer so that the service can be destroyed in the middle of the test.
    auto service = std::make_unique<TWatchBusService>(TWatchControls{});
    QString error;
    QVERIFY2(service->Register(busName, error), qPrintable(error));
    QVERIFY(!OwnerOf(busName).isEmpty());
    QCOMPARE(OwnerOf(WatchSharedBusName), OwnerOf(busName));

    // This process lives on, so its exit cannot free the names: the destructor has to give them
    // up. The checks that follow do not retry, so both must be gone by the time it returns.
    service.reset();
    QVERIFY(OwnerOf(busName).isEmpty());
    QVERIFY(OwnerOf(WatchSharedBusName).isEmpty());
    // The object went with the names: a new service may offer it again.
    TWatchBusService again({});
    QVERIFY2(again.Register(busName, error), qPrintable(error));
}

void TWatchBusTest::takenOrInvalidNameIsRefused() {
    TProbeWatch first("taken");
    QCOMPARE(first.FirstLine(), "ready");
    TProbeWatch second("taken");
    QCOMPARE(second.FirstLine(),
             "refused: the name " + WatchBusName("taken") + " is already owned on the session bus");

    // A refused name leaves nothing behind in this process either: another name still works.
    TWatchBusService service({});
    QString error;
    // The same service object is used for three attempts, which shows that a failed Register() may
    // be followed by another. The text of this first failure is overwritten by the next.
    QVERIFY(!service.Register(WatchBusName("taken"), error));
    // Two dots in a row leave an empty element, which D-Bus does not allow in a name.
    QVERIFY(!service.Register("not..a.name", error));
    QVERIFY2(
        error.startsWith("the name not..a.name cannot be owned: ") && error.contains("not valid"),
        qPrintable(error));
    QVERIFY2(service.Register(WatchBusName("free"), error), qPrintable(error));
}

void TWatchBusTest::callWithNoOwnerFindsNoWatch() {
    const QString busName = WatchBusName("nobody");
    QString error;
    // NoWatch is kept apart from Failed, which the other tests get when something owns the name
    // but the call goes wrong.
    QCOMPARE(CallWatch(busName, "Acknowledge", error), TWatchCallOutcome::NoWatch);
    QCOMPARE(error, "no watch is running (nothing owns " + busName + " on the session bus)");
}

void TWatchBusTest::noSessionBus_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("arguments");
    // The whole expected output where no address is set, but only its beginning where an address
    // leads nowhere.
    QTest::addColumn<QString>("said");
    const QString unset;
    const QString nowhere = "unix:path=/nonexistent/ftlcd-no-bus";
    const QStringList serve{"serve", "nobus"};
    const QStringList call{"call", WatchBusName("nobus"), "Acknowledge"};
    QTest::newRow("service, no address")
        << unset << serve << "refused: no session bus (DBUS_SESSION_BUS_ADDRESS is not set)";
    QTest::newRow("service, no bus at the address")
        << nowhere << serve << "refused: no session bus: ";
    // The call mode prints the outcome and the error on separate lines, hence the line break in
    // the expected text.
    QTest::newRow("call, no address")
        << unset << call
        << "NoWatch\nno watch can be reached: no session bus (DBUS_SESSION_BUS_ADDRESS is not set)";
    QTest::newRow("call, no bus at the address")
        << nowhere << call << "NoWatch\nno watch can be reached: no session bus: ";
}

// In a process of its own, whose session bus is none.
void TWatchBusTest::noSessionBus() {
    QFETCH(QString, address);
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    QTemporaryDir runtimeFolder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The inherited environment names the bus the tests run on, so the variable is removed first
    // and set again only for rows that have an address.
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty()) environment.insert("DBUS_SESSION_BUS_ADDRESS", address);
    // With no address set, the D-Bus library may still look for a socket named bus in the runtime
    // folder. An empty folder keeps the probe from finding the user's real bus there.
    environment.insert("XDG_RUNTIME_DIR", runtimeFolder.path());
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(ProbePath(), arguments);
    // The probe has to end by itself. A serve that did reach a bus would say "ready" and keep
    // running, and this wait would then time out.
    QVERIFY(probe.waitForFinished(ProbeWaitMs));
    const QString output = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
    // With an address, the rest is D-Bus's own words for the failed connection.
    if (address.isEmpty()) {
        QCOMPARE(output, said);
    } else {
        // Requiring more text than the prefix makes sure that the reason for the failed connection
        // was passed on.
        QVERIFY2(output.startsWith(said) && output.size() > said.size(), qPrintable(output));
    }
}

void TWatchBusTest::twoWatchesBothAnswerTheFirstHasTheSharedName() {
    TProbeWatch first("chip one");
    QCOMPARE(first.FirstLine(), "ready");
    TProbeWatch second("chip two");
    QCOMPARE(second.FirstLine(), "ready");

    QString error;
    // The second watch is called first, through its own name, to show that it works fully although
    // the shared name belongs to the other.
    QCOMPARE(CallWatch(WatchBusName("chip two"), "Reset", error), TWatchCallOutcome::Done);
    QCOMPARE(second.NextControl(), "reset");
    QCOMPARE(CallWatch(WatchBusName("chip one"), "Acknowledge", error), TWatchCallOutcome::Done);
    QCOMPARE(first.NextControl(), "acknowledge");
    QCOMPARE(CallWatch(WatchSharedBusName, "CheckNow", error), TWatchCallOutcome::Done);
    QCOMPARE(first.NextControl(), "checkNow");
    QCOMPARE(OwnerOf(WatchSharedBusName), OwnerOf(WatchBusName("chip one")));

    // The second never queued for the shared name, so it does not inherit it.
    first.End();
    // The bus drops the names once it notices the killed process's closed connection, hence the
    // retry. Both names hung on that one connection, so the shared one needs no retry after this.
    QTRY_VERIFY(OwnerOf(WatchBusName("chip one")).isEmpty());
    QVERIFY(OwnerOf(WatchSharedBusName).isEmpty());
}

void TWatchBusTest::unknownMethodFailsWithTheBusError() {
    TProbeWatch watch("unknown");
    QCOMPARE(watch.FirstLine(), "ready");
    QString error;
    // The watch is there and answers, so the outcome is Failed and not NoWatch, and the bus's
    // error name is kept in the text.
    QCOMPARE(CallWatch(WatchBusName("unknown"), "Explode", error), TWatchCallOutcome::Failed);
    QVERIFY2(error.contains("org.freedesktop.DBus.Error.UnknownMethod"), qPrintable(error));
}

// The watch answers, but later than the caller waits (and sooner than D-Bus's own time-out).
void TWatchBusTest::slowWatchFailsAfterTheTimeLimit() {
    TProbeWatch watch("slow", TProbeKind::SlowWatch);
    QCOMPARE(watch.FirstLine(), "ready");
    QString error;
    // The control sleeps 8 s, beyond the caller's limit, so the caller gives up with NoReply
    // before the answer comes. "ready" was not delayed, since only the controls sleep.
    QCOMPARE(CallWatch(WatchBusName("slow"), "Acknowledge", error), TWatchCallOutcome::Failed);
    QVERIFY2(error.contains("org.freedesktop.DBus.Error.NoReply"), qPrintable(error));
}

// Another program owning a watch's name answers with words that would steer a terminal.
void TWatchBusTest::impostorsWordsAreCleaned() {
    TProbeWatch impostor("impostor", TProbeKind::Impostor);
    QCOMPARE(impostor.FirstLine(), "ready");
    QString error;
    QCOMPARE(CallWatch(WatchBusName("impostor"), "Acknowledge", error), TWatchCallOutcome::Failed);
    // The escape character, the bell and the right-to-left override U+202E each become one
    // question mark, while printable text such as ]0;owned and the space stay. The error's name
    // comes before its words.
    QCOMPARE(error, "the call to the watch failed: org.example.Error.Impostor: ?]0;owned? ?gnirts");
}

// Supplies a main() with a QCoreApplication, so no display is needed, yet the event loop and the
// application folder that the helpers rely on are there.
QTEST_GUILESS_MAIN(TWatchBusTest)
#include "watch_bus_test.moc"

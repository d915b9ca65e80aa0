// The watch over several accounts, without the window: their checks run side by side within one
// exchange limit, the counts summed over those that answered, one tooltip line per account with
// its tag, a refused password kept for its own account alone; and how the newest unseen of all
// accounts are merged for the display's rows.
#include "account_watch/account_mail_watch.h"
#include "account_watch/newest_messages.h"
#include "gui/mail_watch/account_window_watch.h"
#include "gui/mail_watch/mail_settings_dialog.h"
#include "support/dovecot_server.h"
#include "support/scripted_login.h"
#include "support/scripted_server.h"
#include "watch_fixture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

Q_DECLARE_METATYPE(QList<TMailboxNewest>)
Q_DECLARE_METATYPE(QList<TWatchMessage>)

namespace {

using scripted::Then;
using scripted::UpToTheLogin;

// One account's lines of the settings file: the first in [pop3], the others in their own group.
QByteArray AccountLines(int number, const char* protocol, quint16 port, const QByteArray& tag,
                        const QByteArray& user, const QByteArray& password) {
    const QByteArray group =
        number == 1 ? QByteArray(protocol) : "account" + QByteArray::number(number);
    QByteArray lines = "[" + group + "]\n";
    if (number != 1) lines += "protocol=" + QByteArray(protocol) + "\n";
    return lines + "host=127.0.0.1\nport=" + QByteArray::number(port) + "\nuser=" + user +
           "\ntag=" + tag + "\npassword_command=\"echo " + password + "\"\n";
}

QByteArray ScriptedAccount(int number, quint16 port, const QByteArray& tag) {
    return AccountLines(number, "pop3", port, tag, scripted::User.toUtf8(),
                        scripted::Password.toUtf8());
}

TServerScript Refusing() {
    return Then(UpToTheLogin(TMailProtocol::Pop3, TMailAuth::Password),
                {Say("-ERR [AUTH] Authentication failed.\r\n")});
}

// Accepts the connection and never says a word, until the client gives up.
TServerScript Silent() {
    return {Hear()};
}

// The tooltip's line for the tag: its time, then what it says after the tag.
QString LineOf(const QString& description, const QString& tag) {
    static const QRegularExpression Time("^\\d\\d:\\d\\d:\\d\\d ");
    for (const QString& line : description.split('\n')) {
        const QRegularExpressionMatch time = Time.match(line);
        if (time.hasMatch() && line.mid(time.capturedLength()).startsWith(tag + ": "))
            return line.mid(time.capturedLength() + tag.size() + 2);
    }
    return "no line for " + tag + " in: " + description;
}

TMailMessage Message(const QString& subject, const QString& time) {
    return {
        .from = "nadawca", .subject = subject, .date = QDateTime::fromString(time, Qt::ISODate)};
}

TWatchMessage Row(const QString& tag, const QString& subject) {
    return {.tag = tag, .from = "nadawca", .subject = subject};
}

}  // namespace

class TAccountWatchTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { FConfigHome = std::make_unique<TConfigHome>(); }
    void cleanup() { FConfigHome.reset(); }

    void twoAccountsOfEitherProtocolAreSummedAndTagged();
    void aDroppedNewsConnectionRenewsItsOwnAccountsLine();
    void eightAccountsEndWithinOneExchangeLimit();
    void aRefusedPasswordStopsItsOwnAccountAlone();
    void passwordsReadAfterARefusalAreReadSideBySide();
    void aCheckUnderTheDialogLeavesTheAccountItChecks();
    void newestOfAllMailboxes_data();
    void newestOfAllMailboxes();

  private:
    std::unique_ptr<TConfigHome> FConfigHome;
};

// A POP3 account beside an IMAP one on Dovecot: 5 messages and 3 unseen. (POP3 on the same
// Dovecot mailbox would race the IMAP check: a POP3 session that ends first leaves no message
// unseen.)
void TAccountWatchTest::twoAccountsOfEitherProtocolAreSummedAndTagged() {
    TDovecotServer dovecot;
    QVERIFY2(dovecot.error().isEmpty(), qPrintable(dovecot.error()));
    QVERIFY(dovecot.FillMailbox(3, 2));
    TScriptedServer pop3(GoodExchange(5));
    FConfigHome->Write(ScriptedAccount(1, pop3.port(), "POP") +
                       AccountLines(2, "imap", dovecot.imapPort(), "IMP", TDovecotServer::User,
                                    TDovecotServer::Password));
    TAccountMailWatch watch;
    const TWatchCheck check = watch.Check(0);
    QVERIFY2(check.succeeded, qPrintable(check.description));
    QCOMPARE(check.count, 8);
    QCOMPARE(LineOf(check.description, "POP"), "5 messages");
    QCOMPARE(LineOf(check.description, "IMP"), "3 unseen messages");
}

// The IMAP account's news connection is cut: its line tells the drop, the POP3 account's line
// stays as its check left it.
void TAccountWatchTest::aDroppedNewsConnectionRenewsItsOwnAccountsLine() {
    TDovecotServer dovecot;
    QVERIFY2(dovecot.error().isEmpty(), qPrintable(dovecot.error()));
    QVERIFY(dovecot.FillMailbox(3, 2));
    FConfigHome->Write(AccountLines(1, "pop3", dovecot.pop3Port(), "POP", TDovecotServer::User,
                                    TDovecotServer::Password) +
                       AccountLines(2, "imap", dovecot.imapPort(), "IMP", TDovecotServer::User,
                                    TDovecotServer::Password));
    TAccountMailWatch watch;
    QString dropped;
    watch.OnNews({.changed = {}, .dropped = [&](const QString& lines) { dropped = lines; }});
    QVERIFY(watch.Check(0).succeeded);
    watch.FollowNews();
    // Killed again until the news connection, once it is there, has been cut.
    QTRY_VERIFY_WITH_TIMEOUT((dovecot.KillImapSessions(), !dropped.isEmpty()), 10000);
    QCOMPARE(LineOf(dropped, "POP"), "5 messages");
    QVERIFY2(LineOf(dropped, "IMP").startsWith("failed: connection closed by the server"),
             qPrintable(dropped));
}

// Three silent servers would hold checks one after another three exchange limits; side by side
// they take one, and the others' counts are there.
void TAccountWatchTest::eightAccountsEndWithinOneExchangeLimit() {
    std::vector<std::unique_ptr<TScriptedServer>> servers;
    QByteArray settings;
    const auto add = [&](TServerScript script, const QByteArray& tag) {
        servers.push_back(std::make_unique<TScriptedServer>(std::move(script)));
        settings += ScriptedAccount(int(servers.size()), servers.back()->port(), tag);
    };
    for (int count = 1; count <= 4; ++count)
        add(GoodExchange(count), "G" + QByteArray::number(count));
    add(Refusing(), "REF");
    for (const char* tag : {"S1", "S2", "S3"}) add(Silent(), tag);
    FConfigHome->Write(settings);

    TAccountMailWatch watch(scripted::ShortTimeouts);
    QElapsedTimer took;
    took.start();
    const TWatchCheck check = watch.Check(0);
    QVERIFY2(took.elapsed() < 2 * scripted::ShortTimeouts.exchange.count(),
             qPrintable(QString::number(took.elapsed()) + " ms"));
    QVERIFY(!check.succeeded);
    QCOMPARE(check.count, 1 + 2 + 3 + 4);
    QCOMPARE(check.description.count('\n'), 7);
    QCOMPARE(LineOf(check.description, "G3"), "3 messages");
    QVERIFY2(LineOf(check.description, "REF")
                 .startsWith("failed: mend password_command (what it prints); PASS refused by the "
                             "server"),
             qPrintable(check.description));
    for (const char* tag : {"S1", "S2", "S3"}) {
        QVERIFY2(LineOf(check.description, tag).startsWith("failed: time-out"),
                 qPrintable(check.description));
    }
}

// The refusal is kept for the account it came from: the other, with the same password on
// another server, goes on being checked. The refusing server takes one connection only, so a
// second login to it would fail otherwise than as refused before.
void TAccountWatchTest::aRefusedPasswordStopsItsOwnAccountAlone() {
    TScriptedServer refusing(Refusing());
    TScriptedServer good(std::vector<TServerScript>{GoodExchange(2), GoodExchange(2)});
    FConfigHome->Write(ScriptedAccount(1, refusing.port(), "A") +
                       ScriptedAccount(2, good.port(), "B"));
    TAccountMailWatch watch(scripted::ShortTimeouts);
    const TWatchCheck first = watch.Check(0);
    QCOMPARE(first.count, 2);
    const TWatchCheck second = watch.Check(0);
    QCOMPARE(second.count, 2);
    QVERIFY2(LineOf(second.description, "A")
                 .startsWith("failed: the server refused this password: mend password_command"),
             qPrintable(second.description));
    QCOMPARE(LineOf(second.description, "B"), "2 messages");
}

// After a refusal each account reads its password before it connects: three slow commands,
// read one after another, would take three times as long as one.
void TAccountWatchTest::passwordsReadAfterARefusalAreReadSideBySide() {
    constexpr int CommandMs = 1000;
    std::vector<std::unique_ptr<TScriptedServer>> servers;
    QByteArray settings;
    for (int number = 1; number <= 3; ++number) {
        servers.push_back(std::make_unique<TScriptedServer>(Refusing()));
        settings +=
            AccountLines(number, "pop3", servers.back()->port(), "R" + QByteArray::number(number),
                         scripted::User.toUtf8(), scripted::Password.toUtf8())
                .replace("echo ", "sleep " + QByteArray::number(CommandMs / 1000.0) + "; echo ");
    }
    FConfigHome->Write(settings);
    TAccountMailWatch watch(scripted::ShortTimeouts);
    watch.Check(0);
    QElapsedTimer took;
    took.start();
    const TWatchCheck again = watch.Check(0);
    QVERIFY2(took.elapsed() < 2 * CommandMs, qPrintable(QString::number(took.elapsed()) + " ms"));
    QVERIFY2(LineOf(again.description, "R3").startsWith("failed: the server refused this password"),
             qPrintable(again.description));
}

// The window's tick goes on under the settings dialog: a check of the watch's that comes while
// the dialog checks an account it added, not yet in the file, leaves that account in place.
void TAccountWatchTest::aCheckUnderTheDialogLeavesTheAccountItChecks() {
    TScriptedServer first(GoodExchange(1));
    TScriptedServer added(GoodExchange(2));
    FConfigHome->Write(ScriptedAccount(1, first.port(), "ONE"));
    TAccountWindowWatch windowWatch;
    TAccountMailWatch& watch = windowWatch.Watch();
    QString shown;
    WhenModalOpens([&](QDialog* dialog) {
        auto* settings = qobject_cast<TMailSettingsDialog*>(dialog);
        QVERIFY(settings != nullptr);
        QTest::mouseClick(settings->BT_addAccount, Qt::LeftButton);
        settings->ED_host->setText("127.0.0.1");
        settings->ED_port->setText(QString::number(added.port()));
        settings->ED_user->setText(scripted::User);
        QTest::keyClicks(settings->ED_password, scripted::Password);
        QTimer::singleShot(0, [&] { watch.Check(0); });
        QTest::mouseClick(settings->BT_checkNow, Qt::LeftButton);
        shown = settings->LB_checkResult->text();
        dialog->reject();
    });
    QWidget window;
    windowWatch.EditSettings(&window);
    QCOMPARE(shown, "Wiadomości w skrzynce: 2");
}

void TAccountWatchTest::newestOfAllMailboxes_data() {
    QTest::addColumn<QList<TMailboxNewest>>("mailboxes");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<QList<TWatchMessage>>("rows");
    const QList<TMailboxNewest> twoDated = {
        {"A", {Message("a10", "2027-01-02T10:00:00Z"), Message("a8", "2027-01-02T08:00:00Z")}},
        {"B", {Message("b9", "2027-01-02T09:00:00Z")}}};
    QTest::newRow("by date across the mailboxes")
        << twoDated << 3 << QList{Row("A", "a10"), Row("B", "b9"), Row("A", "a8")};
    QTest::newRow("at most as many as wanted")
        << twoDated << 2 << QList{Row("A", "a10"), Row("B", "b9")};
    QTest::newRow("none wanted") << twoDated << 0 << QList<TWatchMessage>{};
    QTest::newRow("undated last, in the mailboxes' order")
        << QList<TMailboxNewest>{{"A", {Message("a?", "")}},
                                 {"B", {Message("b9", "2027-01-02T09:00:00Z"), Message("b?", "")}}}
        << 3 << QList{Row("B", "b9"), Row("A", "a?"), Row("B", "b?")};
    QTest::newRow("one date in the mailboxes' order")
        << QList<TMailboxNewest>{{"A", {Message("a9", "2027-01-02T09:00:00Z")}},
                                 {"B", {Message("b9", "2027-01-02T09:00:00Z")}},
                                 {"C", {Message("c9", "2027-01-02T11:00:00+02:00")}}}
        << 3 << QList{Row("A", "a9"), Row("B", "b9"), Row("C", "c9")};
}

void TAccountWatchTest::newestOfAllMailboxes() {
    QFETCH(QList<TMailboxNewest>, mailboxes);
    QFETCH(int, wanted);
    QFETCH(QList<TWatchMessage>, rows);
    QCOMPARE(NewestOfAll(mailboxes, wanted), rows);
}

QTEST_MAIN(TAccountWatchTest)
#include "account_watch_test.moc"

// The window's checks on the IMAP news connection's news, against scripted servers: a check
// that the news brings outlives the news connection dropped while it runs, and news that comes
// in bursts or without end brings few checks.
#include "support/scripted_imap.h"
#include "support/scripted_login.h"
#include "support/scripted_server.h"
#include "watch_fixture.h"

#include <QElapsedTimer>
#include <QTest>

#include <chrono>

namespace {

constexpr int NewsLimitMs = 10000;
// Long enough for further checks to have begun, had the news brought any.
constexpr int SettleMs = 500;

QByteArray Announcement(int count) {
    const QByteArray text = "NOWE MAILE : " + QByteArray::number(count);
    return text + QByteArray(16 - text.size(), ' ');
}

// The checks a server was asked for: one STATUS each.
int Checks(const QByteArray& received) {
    return static_cast<int>(received.count("STATUS"));
}

// The news connection's news of messages after the first two, one line each.
QByteArray News(int lines, int first = 3) {
    QByteArray news;
    for (int line = 0; line < lines; ++line)
        news += "* " + QByteArray::number(first + line) + " EXISTS\r\n";
    return news;
}

// The checks the news may bring, more than enough for a watch that checks for each line.
std::vector<TServerScript> WithChecks(std::vector<TServerScript> scripts, int unseen) {
    constexpr int Checks = 12;
    scripts.insert(scripts.end(), Checks, ImapCheckScript(unseen));
    return scripts;
}

}  // namespace

class TImapNewsTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup();

    void aDropDuringTheNewsCheckLeavesTheCheckToFinish_data();
    void aDropDuringTheNewsCheckLeavesTheCheckToFinish();
    void aBurstOfNewsBringsOneCheck();
    void newsWithoutEndBringsACheckASpacingAtMost();

  private:
    // The window with its watch on the server, switched on, one check made that announced two
    // unseen messages, and idling.
    void switchOnAndIdle(quint16 port,
                         std::chrono::milliseconds newsSpacing = TAnnouncer::NewsCheckSpacing);
    QByteArray shown() const { return ShownCells(*FBackend); }

    std::unique_ptr<TConfigHome> FConfigHome;
    std::unique_ptr<TBackendChain> FBackend;
    std::unique_ptr<TWatchForm> FForm;
    TInboxWindowStandIn* FInbox = nullptr;
};

void TImapNewsTest::cleanup() {
    FForm.reset();
    FBackend.reset();
    FConfigHome.reset();
}

void TImapNewsTest::switchOnAndIdle(quint16 port, std::chrono::milliseconds newsSpacing) {
    FConfigHome = std::make_unique<TConfigHome>();
    FConfigHome->Write("[watch]\nprotocol=imap\n[imap]\nhost=127.0.0.1\nport=" +
                       QByteArray::number(port) + "\nuser=" + scripted::User.toUtf8() +
                       "\npassword_command=\"echo " + scripted::Password.toUtf8() + "\"\n");
    OpenWatchWindow(FBackend, FForm, FInbox);
    FForm->FNewsSpacing = newsSpacing;
    QTest::mouseClick(FForm->CB_mail, Qt::LeftButton);
    FForm->RunCheck();
    QCOMPARE(shown(), Announcement(2));
    QVERIFY(IdlesWithin(*FForm, NewsLimitMs));
}

void TImapNewsTest::aDropDuringTheNewsCheckLeavesTheCheckToFinish_data() {
    QTest::addColumn<std::vector<TServerStep>>("drop");
    QTest::newRow("closed") << std::vector<TServerStep>{Close()};
    QTest::newRow("BYE, then closed")
        << std::vector<TServerStep>{Say("* BYE server restarting\r\n"), Close()};
}

// A restarting server: the news check waits for its greeting while the news connection is
// dropped.
void TImapNewsTest::aDropDuringTheNewsCheckLeavesTheCheckToFinish() {
    QFETCH(std::vector<TServerStep>, drop);
    std::vector<TServerStep> news = {Say("* 4 EXISTS\r\n"), Pause(300)};
    news.insert(news.end(), drop.begin(), drop.end());
    TScriptedServer server({ImapCheckScript(2), IdlingScript(news), ImapCheckScript(4)});
    switchOnAndIdle(server.port());
    QTRY_COMPARE_WITH_TIMEOUT(shown(), Announcement(4), NewsLimitMs);
    QTest::mouseClick(FForm->CB_mail, Qt::LeftButton);
    QCOMPARE(Checks(server.Finish().received), 2);
}

// A hundred messages reported in one segment.
void TImapNewsTest::aBurstOfNewsBringsOneCheck() {
    TScriptedServer server(
        WithChecks({ImapCheckScript(2), IdlingScript({Say(News(100)), Hear()})}, 102),
        TScriptedServer::TAtOnce{});
    switchOnAndIdle(server.port());
    QTRY_COMPARE_WITH_TIMEOUT(shown(), Announcement(102), NewsLimitMs);
    QTest::qWait(SettleMs);
    QTest::mouseClick(FForm->CB_mail, Qt::LeftButton);
    QCOMPARE(Checks(server.Finish().received), 2);
}

// A server that reports news on and on: a check at once, then none sooner than the spacing
// after it, and one for the news that came meanwhile.
void TImapNewsTest::newsWithoutEndBringsACheckASpacingAtMost() {
    constexpr int NewsLines = 80;
    constexpr int PauseMs = 25;
    constexpr std::chrono::milliseconds Spacing(1000);
    std::vector<TServerStep> news;
    for (int line = 0; line < NewsLines; ++line) {
        news.push_back(Say(News(1, 3 + line)));
        news.push_back(Pause(PauseMs));
    }
    news.push_back(Hear());
    TScriptedServer server(WithChecks({ImapCheckScript(2), IdlingScript(news)}, 3),
                           TScriptedServer::TAtOnce{});
    switchOnAndIdle(server.port(), Spacing);
    int newsSeen = 0;
    QElapsedTimer newsTime;
    qint64 newsMs = 0;
    connect(FForm->FMailNews.get(), &TMailNews::MailboxChanged, this, [&] {
        if (newsSeen++ == 0) newsTime.start();
        newsMs = newsTime.elapsed();
    });
    QTRY_COMPARE_WITH_TIMEOUT(newsSeen, NewsLines, NewsLimitMs);
    // The news that came after the last check is checked once the spacing has passed.
    QTRY_VERIFY_WITH_TIMEOUT(!FForm->FNewsPending, NewsLimitMs);
    QCOMPARE(shown(), Announcement(3));
    QTest::mouseClick(FForm->CB_mail, Qt::LeftButton);

    const int newsChecks = Checks(server.Finish().received) - 1;
    QVERIFY2(newsChecks >= 2, qPrintable(QString::number(newsChecks)));
    const qint64 mostChecks = 2 + newsMs / Spacing.count();
    QVERIFY2(newsChecks <= mostChecks, qPrintable(QString::number(newsChecks) + " checks for " +
                                                  QString::number(newsMs) + " ms of news"));
}

QTEST_MAIN(TImapNewsTest)
#include "imap_news_test.moc"

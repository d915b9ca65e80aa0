// The news connection against scripted servers: news only while idling, a drop made good by a
// new connection, a stop from its own signal, the renewal and a renewal that gets no answer, the
// back-off growing and starting again, and a server that cannot IDLE.
#include "mail/imap_news.h"
#include "support/news_record.h"
#include "support/scripted_imap.h"
#include "support/scripted_login.h"
#include "support/scripted_server.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <future>
#include <utility>

namespace {

using namespace std::chrono_literals;

constexpr auto EventLimit = 10s;

TImapNewsTimings Timings(std::chrono::milliseconds renewal = 25min) {
    TImapNewsTimings timings;
    timings.renewal = renewal;
    timings.backOffStart = 100ms;
    timings.backOffCap = 10s;
    timings.backOffResetAfter = 50ms;
    timings.timeouts = scripted::ShortTimeouts;
    return timings;
}

class ImapNews : public testing::Test {
  protected:
    std::unique_ptr<TImapNews> Idle(quint16 port, const TImapNewsTimings& timings = Timings()) {
        auto idle = std::make_unique<TImapNews>(
            TMailServer{"127.0.0.1", port, TMailSecurity::None, {}, TMailProtocol::Imap}, "INBOX",
            scripted::User, TMailAuth::Password,
            [] { return std::make_unique<TReadyPassword>(scripted::Password); }, timings);
        FRecord.emplace(*idle);
        return idle;
    }

    std::optional<TNewsRecord> FRecord;
};

TEST_F(ImapNews, DroppedWhileIdlingItConnectsAgainAndStopsWithDoneAndLogout) {
    TScriptedServer server(
        {IdlingScript({Say("* 3 EXISTS\r\n"), Pause(200), Close()}), IdlingScript()});
    const auto idle = Idle(server.port());
    idle->Start();
    ASSERT_TRUE(WaitFor([&] { return FRecord->idling == 2; }, EventLimit));
    EXPECT_EQ(FRecord->changes, 1);
    ASSERT_EQ(FRecord->drops.size(), 1);
    EXPECT_EQ(FRecord->drops[0].cause, TMailFailureCause::ClosedByServer);
    EXPECT_EQ(FRecord->drops[0].step, TImapStep::Idle);

    idle->Stop();
    const TScriptedServer::TSeen seen = server.Finish();
    EXPECT_TRUE(seen.connected);
    EXPECT_TRUE(seen.received.endsWith("a3 IDLE\r\nDONE\r\na4 LOGOUT\r\n"))
        << seen.received.toStdString();
    EXPECT_TRUE(seen.closed);
}

// Stopped from its own signal, amid news read in one go: nothing more is said.
TEST_F(ImapNews, StoppedFromItsOwnSignalSaysNothingMore) {
    TScriptedServer server(IdlingScript({Say("* 3 EXISTS\r\n* 4 EXISTS\r\n* 1 EXPUNGE\r\n")}));
    const auto idle = Idle(server.port());
    QObject::connect(idle.get(), &TImapNews::MailboxChanged, idle.get(), &TImapNews::Stop);
    idle->Start();
    ASSERT_TRUE(WaitFor([&] { return FRecord->changes > 0; }, EventLimit));
    const TScriptedServer::TSeen seen = server.Finish();
    WaitFor([] { return false; }, 200ms);
    EXPECT_EQ(FRecord->changes, 1);
    EXPECT_TRUE(FRecord->drops.isEmpty());
    EXPECT_TRUE(seen.received.endsWith("DONE\r\na4 LOGOUT\r\n")) << seen.received.toStdString();
    EXPECT_TRUE(seen.closed);
}

// A handler of the news that waits in a local event loop, in which the server drops the
// connection: the connection's own code, still under way below the handler, goes on unharmed.
TEST_F(ImapNews, DroppedWhileAHandlerOfItsNewsWaitsItOutlivesTheHandler) {
    TScriptedServer server(
        {IdlingScript({Say("* 3 EXISTS\r\n"), Pause(100), Close()}), IdlingScript()});
    const auto idle = Idle(server.port());
    bool waited = false;
    QObject::connect(idle.get(), &TImapNews::MailboxChanged, idle.get(), [&] {
        if (std::exchange(waited, true)) return;
        WaitFor([&] { return !FRecord->drops.isEmpty(); }, EventLimit);
    });
    idle->Start();
    ASSERT_TRUE(WaitFor([&] { return FRecord->idling == 2; }, EventLimit));
    ASSERT_EQ(FRecord->drops.size(), 1);
    EXPECT_EQ(FRecord->drops[0].cause, TMailFailureCause::ClosedByServer);
    // The close, handled within the wait, reads on: the news already read is not told again.
    EXPECT_EQ(FRecord->changes, 1);
    idle->Stop();
}

// A busy mailbox: news without end is what an IDLE is for, unlike the answers to one command.
TEST_F(ImapNews, MoreNewsThanOneCommandMayGetKeepsTheConnection) {
    QByteArray news;
    for (int message = 1; message <= 3 * MaxUntaggedPerCommand; ++message)
        news += "* " + QByteArray::number(message) + " EXISTS\r\n";
    TScriptedServer server(IdlingScript({Say(news), Hear()}));
    const auto idle = Idle(server.port());
    idle->Start();
    ASSERT_TRUE(WaitFor([&] { return FRecord->changes == 3 * MaxUntaggedPerCommand; }, EventLimit));
    EXPECT_TRUE(FRecord->drops.isEmpty());
    idle->Stop();
    const QByteArray received = server.Finish().received;
    EXPECT_TRUE(received.endsWith("a3 IDLE\r\nDONE\r\na4 LOGOUT\r\n")) << received.toStdString();
}

TEST_F(ImapNews, RenewsTheIdleOnTheSameConnection) {
    TScriptedServer server(
        IdlingScript({Hear(), Say("a3 OK Idle completed\r\n"), Hear(), Say("+ idling\r\n")}));
    const auto idle = Idle(server.port(), Timings(300ms));
    idle->Start();
    ASSERT_TRUE(WaitFor([&] { return FRecord->idling == 2; }, EventLimit));
    idle->Stop();
    const TScriptedServer::TSeen seen = server.Finish();
    EXPECT_TRUE(seen.received.contains("a3 IDLE\r\nDONE\r\na4 IDLE\r\n"))
        << seen.received.toStdString();
    EXPECT_TRUE(FRecord->drops.isEmpty());
}

TEST_F(ImapNews, RenewalWithoutAnOkIsADrop) {
    TScriptedServer server(IdlingScript({Hear()}));
    const auto idle = Idle(server.port(), Timings(200ms));
    idle->Start();
    ASSERT_TRUE(WaitFor([&] { return !FRecord->drops.isEmpty(); }, EventLimit));
    EXPECT_EQ(FRecord->drops[0].cause, TMailFailureCause::ExchangeTimedOut)
        << DescribeFailure(FRecord->drops[0]).toStdString();
    EXPECT_EQ(FRecord->drops[0].step, TImapStep::Idle);
    idle->Stop();
}

// The pauses before the connections: 100, 200, 400 and 800 ms after four failures, then 100 ms
// again after a connection that idled for longer than the reset time (800 ms would follow
// without the reset).
TEST_F(ImapNews, BackOffDoublesAndStartsAgainAfterAnIdle) {
    TScriptedServer server({{Close()},
                            {Close()},
                            {Close()},
                            {Close()},
                            IdlingScript({Pause(100), Close()}),
                            IdlingScript()});
    const auto idle = Idle(server.port());
    QElapsedTimer clock;
    QList<qint64> drops;
    QObject::connect(idle.get(), &TImapNews::Dropped, [&] { drops << clock.elapsed(); });
    qint64 idledAgain = 0;
    QObject::connect(idle.get(), &TImapNews::Idling, [&] {
        if (FRecord->idling == 2) idledAgain = clock.elapsed();
    });
    clock.start();
    idle->Start();
    ASSERT_TRUE(WaitFor([&] { return FRecord->idling == 2; }, EventLimit));
    ASSERT_EQ(drops.size(), 5);
    // A timer may run a little early; never by a tenth.
    for (int i = 1; i < 4; ++i) {
        EXPECT_GE(drops[i] - drops[i - 1], 90 << (i - 1)) << "before connection " << i + 1;
    }
    EXPECT_LT(idledAgain - drops[4], 700) << "the back-off did not start again";
    idle->Stop();
}

// A server that drops each connection as soon as it has taken the IDLE: no connection lives
// long enough to start the back-off again, so the pauses double, 100, 200, 400 ms, and stay at
// the cap of 400 ms.
TEST_F(ImapNews, BackOffGrowsAgainstAServerThatDropsEachIdleAtOnce) {
    constexpr int Connections = 6;
    TImapNewsTimings timings = Timings();
    timings.backOffCap = 400ms;
    timings.backOffResetAfter = 10s;
    TScriptedServer server(std::vector<TServerScript>(Connections, IdlingScript({Close()})));
    const auto idle = Idle(server.port(), timings);
    QElapsedTimer clock;
    QList<qint64> drops;
    QObject::connect(idle.get(), &TImapNews::Dropped, [&] { drops << clock.elapsed(); });
    clock.start();
    idle->Start();
    ASSERT_TRUE(WaitFor([&] { return drops.size() == Connections; }, EventLimit));
    idle->Stop();
    EXPECT_EQ(FRecord->idling, Connections);
    const std::vector<qint64> pauses = {100, 200, 400, 400, 400};
    for (qsizetype i = 1; i < drops.size(); ++i) {
        const qint64 pause = pauses[std::size_t(i) - 1];
        const qint64 between = drops[i] - drops[i - 1];
        // A timer may run a little early; never by a tenth.
        EXPECT_GE(between, pause * 9 / 10) << "before connection " << i + 1;
        if (pause == timings.backOffCap.count()) {
            EXPECT_LT(between, 2 * pause) << "past the cap before connection " << i + 1;
        }
    }
}

TEST_F(ImapNews, ServerWithoutIdleIsLeftAlone) {
    TScriptedServer server({Say("* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN SASL-IR] ready\r\n"), Hear(),
                            Say("a1 OK\r\n")});
    const auto idle = Idle(server.port());
    idle->Start();
    // The server's end is awaited beside the event loop, in which the client closes.
    auto finished = std::async(std::launch::async, [&server] { return server.Finish(); });
    ASSERT_TRUE(
        WaitFor([&] { return finished.wait_for(0s) == std::future_status::ready; }, EventLimit));
    const TScriptedServer::TSeen seen = finished.get();
    EXPECT_TRUE(seen.closed);
    EXPECT_EQ(seen.received,
              "a1 AUTHENTICATE PLAIN " + QByteArray("\0alice\0s3cret-Pw", 16).toBase64() + "\r\n");
    WaitFor([] { return false; }, 300ms);
    EXPECT_EQ(FRecord->idling, 0);
    EXPECT_TRUE(FRecord->drops.isEmpty());
    EXPECT_FALSE(FRecord->gaveUp);
}

}  // namespace

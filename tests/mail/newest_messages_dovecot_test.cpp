// The newest unseen messages' senders and subjects, read from a real Dovecot over IMAP and POP3:
// encoded words in several charsets, folding, missing and oversized headers, the order newest
// first, and the messages left unseen.
#include "mail/imap_client.h"
#include "mail/message_header.h"
#include "mail/pop3_client.h"
#include "support/dovecot_server.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

const char ServerHost[] = "localhost";
const char Inbox[] = "INBOX";
// More than any mailbox here holds.
constexpr int AllWanted = 10;

// Text for a failed assertion. The count is asked of a success and the failure of a failed check,
// so neither is read from the wrong kind of result.
std::string Described(const TMailCheckResult& result) {
    return result.succeeded() ? "count " + std::to_string(result.count())
                              : DescribeFailure(result.failure()).toStdString();
}

// A new client for each check, so nothing carries over from one to the next. With newestWanted at
// 0 the check gives the count and an empty list of messages.
TMailCheckResult CheckImap(const TDovecotServer& dovecot, int newestWanted) {
    return TImapClient().CheckMailbox(
        {ServerHost, dovecot.imapPort(), TMailSecurity::None, {}, TMailProtocol::Imap}, Inbox,
        TDovecotServer::User, TMailAuth::Password,
        std::make_unique<TReadyPassword>(TDovecotServer::Password), newestWanted);
}

// The client comes from the caller because it remembers which messages it has looked at: passing
// the same one again goes on from there, a new one starts afresh.
TMailCheckResult CheckPop3(TPop3Client& client, const TDovecotServer& dovecot, int newestWanted) {
    return client.CheckMailbox({ServerHost, dovecot.pop3Port(), TMailSecurity::None, {}},
                               TDovecotServer::User,
                               std::make_unique<TReadyPassword>(TDovecotServer::Password),
                               TMailAuth::Password, newestWanted);
}

struct TMessageCase {
    const char* name;
    QByteArray header;
    QString from;
    QString subject;
};

// Each header ends in a line break but no blank line, since Message adds a field after it. In the
// last case the 9000 octets of the sender's name use up the bound on the header block, so the
// Subject behind it is lost and expected empty, while the name is still cut to
// MaxMessageTextLength.
QList<TMessageCase> MessageCases() {
    const QByteArray longSubject(10000, 's');
    const QByteArray longName(9000, 'n');
    return {
        {"UTF-8 in base64",
         "From: =?UTF-8?Q?Pawe=C5=82_Nowak?= <pawel@example.pl>\r\n"
         "Subject: =?UTF-8?B?WmHFvMOzxYLEhyBnxJnFm2zEhSBqYcW6xYQ=?=\r\n",
         "Paweł Nowak", "Zażółć gęślą jaźń"},
        {"ISO-8859-2 quoted-printable",
         "From: Sklep <sklep@example.pl>\r\nSubject: =?ISO-8859-2?Q?Zam=F3wienie_=B1=EA?=\r\n",
         "Sklep", "Zamówienie ąę"},
        {"Windows-1250", "From: a@example.pl\r\nSubject: =?windows-1250?Q?=8Cwi=EAta?=\r\n",
         "a@example.pl", "Święta"},
        {"KOI8-R", "From: ivan@example.ru\r\nSubject: =?KOI8-R?B?8NLJ18XULCDNydI=?=\r\n",
         "ivan@example.ru", "Привет, мир"},
        {"a folded subject", "From: b@example.pl\r\nSubject: one\r\n two\r\n\tthree\r\n",
         "b@example.pl", "one two three"},
        {"no subject", "From: Ala <ala@example.pl>\r\n", "Ala", ""},
        {"a subject of 10,000 characters", "From: c@example.pl\r\nSubject: " + longSubject + "\r\n",
         "c@example.pl", QString(longSubject.first(MaxMessageTextLength))},
        {"a From with only an address", "From: only@example.pl\r\nSubject: hi\r\n",
         "only@example.pl", "hi"},
        {"a header block over the bound",
         "From: " + longName + " <d@example.pl>\r\nSubject: lost beyond the bound\r\n",
         QString(longName.first(MaxMessageTextLength)), ""},
    };
}

// The date goes in front of the case's header so that it is still read when that header runs over
// the bound. The body holds a line with a lone dot, which sent unescaped would end a POP3 answer
// early.
QByteArray Message(const QByteArray& header) {
    return "Received: from mx.example.pl by mail.example.pl\r\nDate: Fri, 01 Jan 2027 10:00:00 "
           "+0100\r\n" +
           header + "Message-ID: <m@example.pl>\r\n\r\nThe body.\r\n.\r\nMore of it.\r\n";
}

TEST(NewestMessagesDovecot, DecodedOverBothProtocols) {
    TDovecotServer dovecot;
    ASSERT_TRUE(dovecot.error().isEmpty()) << dovecot.error().toStdString();
    for (const TMessageCase& c : MessageCases()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(dovecot.FillMailbox(0, 1));
        ASSERT_TRUE(dovecot.Deliver(Message(c.header)));
        TPop3Client pop3;
        for (const TMailCheckResult& result :
             {CheckImap(dovecot, 1), CheckPop3(pop3, dovecot, 1)}) {
            ASSERT_TRUE(result.succeeded()) << Described(result);
            ASSERT_EQ(result.newest().size(), 1);
            EXPECT_EQ(result.newest()[0].from, c.from);
            EXPECT_EQ(result.newest()[0].subject, c.subject);
            // Compared as seconds since the epoch: 10:00 at +0100 and 09:00 UTC are the same
            // moment.
            EXPECT_EQ(
                result.newest()[0].date.toSecsSinceEpoch(),
                QDateTime(QDate(2027, 1, 1), QTime(9, 0), QTimeZone::utc()).toSecsSinceEpoch());
        }
    }
}

QByteArray Subjected(const QByteArray& subject) {
    return "From: sender@example.pl\r\nSubject: " + subject + "\r\n\r\nText.\r\n";
}

QStringList Subjects(const TMailCheckResult& result) {
    QStringList subjects;
    for (const TMailMessage& message : result.newest()) subjects << message.subject;
    return subjects;
}

// Each delivered after a check, so the server numbers them in the order they came.
void DeliverInTurn(TDovecotServer& dovecot, const QList<QByteArray>& subjects) {
    for (const QByteArray& subject : subjects) {
        ASSERT_TRUE(dovecot.Deliver(Subjected(subject)));
        ASSERT_TRUE(CheckImap(dovecot, 0).succeeded());
    }
}

TEST(NewestMessagesDovecot, ImapGivesTheNewestUnseenFirstAndLeavesThemUnseen) {
    TDovecotServer dovecot;
    ASSERT_TRUE(dovecot.error().isEmpty()) << dovecot.error().toStdString();
    // The two messages put in here are already seen: they stay out of the count of 3 below and are
    // the 2 that SeenFlagged finds.
    ASSERT_TRUE(dovecot.FillMailbox(0, 2));
    DeliverInTurn(dovecot, {"first", "second", "third"});
    const TMailCheckResult two = CheckImap(dovecot, 2);
    ASSERT_TRUE(two.succeeded()) << Described(two);
    EXPECT_EQ(Subjects(two), QStringList({"third", "second"}));
    const TMailCheckResult all = CheckImap(dovecot, AllWanted);
    ASSERT_TRUE(all.succeeded()) << Described(all);
    EXPECT_EQ(all.count(), 3);
    EXPECT_EQ(Subjects(all), QStringList({"third", "second", "first"}));
    // Still 2 after headers were fetched twice: reading them set no seen flag.
    EXPECT_EQ(dovecot.SeenFlagged(), 2);
    EXPECT_TRUE(CheckImap(dovecot, 0).newest().isEmpty());
}

TEST(NewestMessagesDovecot, Pop3PassesOverWhatAnEarlierCheckLookedAt) {
    TDovecotServer dovecot;
    ASSERT_TRUE(dovecot.error().isEmpty()) << dovecot.error().toStdString();
    ASSERT_TRUE(dovecot.FillMailbox(0, 0));
    DeliverInTurn(dovecot, {"first", "second", "third"});
    // Kept for all the turns, as its memory of the messages looked at is what they test.
    TPop3Client client;
    struct TTurn {
        const char* name;
        QByteArrayList delivered;
        QStringList subjects;
    };
    // The order matters, as each turn builds on the memory left by those before it. With at most
    // two wanted, third and second are given, then first, then nothing; once fourth arrives it
    // comes alone, though there is room for two, because the older ones were looked at.
    const TTurn turns[] = {
        {"the newest two", {}, {"third", "second"}},
        {"the one left", {}, {"first"}},
        {"none left", {}, {}},
        {"one delivered since", {"fourth"}, {"fourth"}},
        // The check stops at the two new ones, short of those looked at before them...
        {"two delivered since", {"fifth", "sixth"}, {"sixth", "fifth"}},
        // ...which the next check still passes over.
        {"one more delivered", {"seventh"}, {"seventh"}},
    };
    for (const TTurn& turn : turns) {
        SCOPED_TRACE(turn.name);
        for (const QByteArray& subject : turn.delivered) {
            ASSERT_TRUE(dovecot.Deliver(Subjected(subject)));
        }
        const TMailCheckResult result = CheckPop3(client, dovecot, 2);
        ASSERT_TRUE(result.succeeded()) << Described(result);
        EXPECT_EQ(Subjects(result), turn.subjects);
    }
    // Another server name is another maildrop as far as the client knows.
    const TMailCheckResult elsewhere = client.CheckMailbox(
        {"127.0.0.1", dovecot.pop3Port(), TMailSecurity::None, {}}, TDovecotServer::User,
        std::make_unique<TReadyPassword>(TDovecotServer::Password), TMailAuth::Password, 2);
    ASSERT_TRUE(elsewhere.succeeded()) << Described(elsewhere);
    // Both were already given under localhost; under the other name they are new again.
    EXPECT_EQ(Subjects(elsewhere), QStringList({"seventh", "sixth"}));
    EXPECT_EQ(dovecot.SeenFlagged(), 0);
    // The three delivered first and the 1, 2 and 1 of the turns make seven, still unseen to IMAP
    // after the POP3 checks.
    EXPECT_EQ(CheckImap(dovecot, 0).count(), 7);
}

}  // namespace

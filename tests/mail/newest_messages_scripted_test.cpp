// The newest messages read from scripted servers: the commands sent, byte for byte, the server's
// own spelling of what it hands back, the commands a server may decline (the count stands), and
// the replies that break the bounds or the grammar (the check fails, as any malformed reply).
#include "mail/imap_client.h"
#include "mail/imap_reply.h"
#include "mail/message_header.h"
#include "mail/pop3_client.h"
#include "mail/pop3_reply.h"
#include "support/scripted_login.h"
#include "support/scripted_server.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using scripted::Password;
using scripted::ShortTimeouts;
using scripted::User;

// The scripts offer three UIDs or three POP3 messages, one more than is wanted, so the exact
// command lists also show that the oldest is never fetched.
constexpr int NewestWanted = 2;

// One dialogue and its outcome. The cause and the step are set together, or neither is set and the
// check must succeed.
struct TNewestCase {
    const char* name;
    TMailProtocol protocol;
    // After the login's command was heard.
    TServerScript script;
    // What the client sends after its login command, all of it.
    QByteArray sent;
    // Newest first. Left empty where a command was declined, since the check then succeeds without
    // messages.
    QStringList subjects = {};
    // For a check that fails.
    std::optional<TMailFailureCause> cause = {};
    // Must be given whenever a cause is, because the test reads it without looking.
    std::optional<TMailStep> step = {};
};

// Runs the client that fits the case's protocol, with the same login, timeouts and number of
// messages wanted, so that the cases differ only in what the server says.
TMailCheckResult Check(const TNewestCase& c, quint16 port) {
    // Without TLS the scripts and the recorded commands are plain text, and the list of CA
    // certificates can stay empty.
    const TMailServer server{"127.0.0.1", port, TMailSecurity::None, {}, c.protocol};
    if (c.protocol == TMailProtocol::Imap) {
        TImapClient client;
        client.SetTimeouts(ShortTimeouts);
        return client.CheckMailbox(server, "INBOX", User, TMailAuth::Password,
                                   std::make_unique<TReadyPassword>(Password), NewestWanted);
    }
    TPop3Client client;
    client.SetTimeouts(ShortTimeouts);
    return client.CheckMailbox(server, User, std::make_unique<TReadyPassword>(Password),
                               TMailAuth::Password, NewestWanted);
}

// Ends with the blank line that closes a header. POP3 replies add the dot line themselves, and
// IMAP replies wrap the whole in a literal.
QByteArray Header(const QByteArray& subject) {
    return "From: Ala <ala@example.pl>\r\nSubject: " + subject + "\r\n\r\n";
}

// An IMAP literal announces its size before its octets. Header("older") has 28 octets of From
// line, 16 of Subject line and 2 of blank line, so it goes out as {46}, a line end, and those 46
// octets.
QByteArray Literal(const QByteArray& octets) {
    return "{" + QByteArray::number(octets.size()) + "}\r\n" + octets;
}

// The login was command a1. The client numbers its commands in the order sent, so the tags in the
// later replies hold only if no command is added or left out before them.
const QByteArray ImapLoggedIn = "a1 OK logged in\r\n";
// A count above zero is what makes the client go on to EXAMINE. With UNSEEN 0 it logs out at once.
const QByteArray ImapStatusSeven = "* STATUS INBOX (UNSEEN 7)\r\na2 OK\r\n";
// The 250 messages set the range of the search that follows: 51 to 250 are the last 200.
const QByteArray ImapExamined =
    "* FLAGS (\\Seen)\r\n* 250 EXISTS\r\n* OK [UIDVALIDITY 1] ok\r\na3 OK [READ-ONLY] done\r\n";
// Out of order on purpose: the two highest, 310 and 305, must be picked by value and not by their
// place in the reply.
const QByteArray ImapFound = "* SEARCH 300 310 305\r\na4 OK\r\n";
const QByteArray ImapStatusSent = "a2 STATUS \"INBOX\" (UNSEEN)\r\n";
const QByteArray ImapExamineSent = "a3 EXAMINE \"INBOX\"\r\n";
// The range is in sequence numbers, though the reply to UID SEARCH gives UIDs. It starts at 250 -
// 200 + 1 = 51.
const QByteArray ImapSearchSent = "a4 UID SEARCH 51:* UNSEEN\r\n";
// PEEK keeps the server from marking the messages as seen, and <0.8192> limits each answer to the
// first 8192 octets of the fields.
const QByteArray ImapFetchSent =
    "a5 UID FETCH 310,305 (BODY.PEEK[HEADER.FIELDS (FROM SUBJECT DATE)]<0.8192>)\r\n";
// The messages come in the opposite order to the one asked for. They also differ in form: field
// names quoted or bare, the <0> origin present or not, FLAGS before the body or none. The client
// must take both forms and still put UID 310 first.
const QByteArray ImapFetched =
    "* 9 FETCH (UID 305 BODY[HEADER.FIELDS (\"FROM\" \"SUBJECT\" \"DATE\")]<0> " +
    Literal(Header("older")) + ")\r\n* 10 FETCH (UID 310 FLAGS (\\Recent) BODY[HEADER.FIELDS " +
    "(FROM SUBJECT DATE)] " + Literal(Header("newer")) + ")\r\na5 OK\r\n";

// Up to the FETCH heard; then the rest.
TServerScript ImapUpToFetch(const std::vector<TServerStep>& rest) {
    // Ends on a Hear(), so the rest begins with the server's answer to the FETCH, tagged a5.
    return scripted::Then({Say(ImapLoggedIn), Hear(), Say(ImapStatusSeven), Hear(),
                           Say(ImapExamined), Hear(), Say(ImapFound), Hear()},
                          rest);
}

const QByteArray Pop3Stat = "+OK 3 3000\r\n";
// The folded Received field must be skipped together with its second line. The lone dot ends the
// reply.
const QByteArray Pop3Top3 = "+OK\r\nReceived: from mx\r\n by mail\r\n" + Header("third") + ".\r\n";
const QByteArray Pop3Top2 = "+OK\r\n" + Header("second") + ".\r\n";

// Logged in, STAT heard and answered with three messages; then the rest.
TServerScript Pop3AfterStat(const std::vector<TServerStep>& rest) {
    // Ends on a Say(), unlike ImapUpToFetch, so the rest begins with the Hear() for the command
    // after STAT.
    return scripted::Then({Say("+OK logged in\r\n"), Hear(), Say(Pop3Stat)}, rest);
}

// A declined command (NO or -ERR) leaves a successful check with no messages, even if one had
// already arrived, and the client still logs out. A declined UIDL is milder: the client goes on by
// message number. After BAD or a reply that breaks the rules the check fails, and neither LOGOUT
// nor QUIT is sent. The oversized literal is only announced, so the client must fail on its size
// alone. A second reply behind the dot line must not be taken as the answer to the next TOP.
const TNewestCase Cases[] = {
    {"IMAP: the highest UIDs, whatever order they come in",
     TMailProtocol::Imap,
     ImapUpToFetch({Say(ImapFetched), Hear(), Say("* BYE\r\na6 OK\r\n")}),
     ImapStatusSent + ImapExamineSent + ImapSearchSent + ImapFetchSent + "a6 LOGOUT\r\n",
     {"newer", "older"}},
    {"IMAP: no unseen message, nothing more asked",
     TMailProtocol::Imap,
     {Say(ImapLoggedIn), Hear(), Say("* STATUS INBOX (UNSEEN 0)\r\na2 OK\r\n"), Hear(),
      Say("a3 OK\r\n")},
     ImapStatusSent + "a3 LOGOUT\r\n"},
    {"IMAP: the unseen ones gone before the search",
     TMailProtocol::Imap,
     {Say(ImapLoggedIn), Hear(), Say(ImapStatusSeven), Hear(), Say(ImapExamined), Hear(),
      Say("* SEARCH\r\na4 OK\r\n"), Hear(), Say("a5 OK\r\n")},
     ImapStatusSent + ImapExamineSent + ImapSearchSent + "a5 LOGOUT\r\n"},
    {"IMAP: EXAMINE declined",
     TMailProtocol::Imap,
     {Say(ImapLoggedIn), Hear(), Say(ImapStatusSeven), Hear(), Say("a3 NO no access\r\n"), Hear(),
      Say("a4 OK\r\n")},
     ImapStatusSent + ImapExamineSent + "a4 LOGOUT\r\n"},
    {"IMAP: SEARCH declined",
     TMailProtocol::Imap,
     {Say(ImapLoggedIn), Hear(), Say(ImapStatusSeven), Hear(), Say(ImapExamined), Hear(),
      Say("a4 NO [LIMIT] too busy\r\n"), Hear(), Say("a5 OK\r\n")},
     ImapStatusSent + ImapExamineSent + ImapSearchSent + "a5 LOGOUT\r\n"},
    {"IMAP: FETCH declined after a part came", TMailProtocol::Imap,
     ImapUpToFetch({Say("* 10 FETCH (UID 310 BODY[HEADER.FIELDS (FROM)] \"From: x\")\r\n"
                        "a5 NO gone\r\n"),
                    Hear(), Say("a6 OK\r\n")}),
     ImapStatusSent + ImapExamineSent + ImapSearchSent + ImapFetchSent + "a6 LOGOUT\r\n"},
    {"IMAP: FETCH refused as bad",
     TMailProtocol::Imap,
     ImapUpToFetch({Say("a5 BAD what\r\n")}),
     ImapStatusSent + ImapExamineSent + ImapSearchSent + ImapFetchSent,
     {},
     TMailFailureCause::Refused,
     TImapStep::Fetch},
    {"IMAP: a FETCH that cannot be read",
     TMailProtocol::Imap,
     ImapUpToFetch({Say("* 10 FETCH (UID 310 BODY[HEADER] 12)\r\na5 OK\r\n")}),
     ImapStatusSent + ImapExamineSent + ImapSearchSent + ImapFetchSent,
     {},
     TMailFailureCause::MalformedReply,
     TImapStep::Fetch},
    {"IMAP: a header section larger than any asked for",
     TMailProtocol::Imap,
     ImapUpToFetch({Say("* 10 FETCH (UID 310 BODY[HEADER] {" +
                        QByteArray::number(MaxImapLiteralSize + 1) + "}\r\n")}),
     ImapStatusSent + ImapExamineSent + ImapSearchSent + ImapFetchSent,
     {},
     TMailFailureCause::MalformedReply,
     TImapStep::Fetch},
    {"POP3: the newest two by unique id",
     TMailProtocol::Pop3,
     Pop3AfterStat({Hear(), Say("+OK 3 id-c\r\n"), Hear(), Say("+OK 2 id-b\r\n"), Hear(),
                    Say(Pop3Top3), Hear(), Say(Pop3Top2), Hear(), Say("+OK bye\r\n")}),
     "STAT\r\nUIDL 3\r\nUIDL 2\r\nTOP 3 0\r\nTOP 2 0\r\nQUIT\r\n",
     {"third", "second"}},
    {"POP3: no message, nothing more asked",
     TMailProtocol::Pop3,
     {Say("+OK logged in\r\n"), Hear(), Say("+OK 0 0\r\n"), Hear(), Say("+OK bye\r\n")},
     "STAT\r\nQUIT\r\n"},
    {"POP3: without UIDL the newest by number",
     TMailProtocol::Pop3,
     Pop3AfterStat({Hear(), Say("-ERR unknown command\r\n"), Hear(), Say(Pop3Top3), Hear(),
                    Say(Pop3Top2), Hear(), Say("+OK bye\r\n")}),
     "STAT\r\nUIDL 3\r\nTOP 3 0\r\nTOP 2 0\r\nQUIT\r\n",
     {"third", "second"}},
    {"POP3: TOP declined", TMailProtocol::Pop3,
     Pop3AfterStat({Hear(), Say("+OK 3 id-c\r\n"), Hear(), Say("+OK 2 id-b\r\n"), Hear(),
                    Say(Pop3Top3), Hear(), Say("-ERR no TOP here\r\n"), Hear(),
                    Say("+OK bye\r\n")}),
     "STAT\r\nUIDL 3\r\nUIDL 2\r\nTOP 3 0\r\nTOP 2 0\r\nQUIT\r\n"},
    {"POP3: a UIDL reply for another message",
     TMailProtocol::Pop3,
     Pop3AfterStat({Hear(), Say("+OK 2 id-b\r\n")}),
     "STAT\r\nUIDL 3\r\n",
     {},
     TMailFailureCause::MalformedReply,
     TPop3Step::Uidl},
    {"POP3: a header that never ends",
     TMailProtocol::Pop3,
     Pop3AfterStat({Hear(), Say("+OK 3 id-c\r\n"), Hear(), Say("+OK 2 id-b\r\n"), Hear(),
                    Say("+OK\r\n"), Flood("Received: from somewhere\r\n")}),
     "STAT\r\nUIDL 3\r\nUIDL 2\r\nTOP 3 0\r\n",
     {},
     TMailFailureCause::MalformedReply,
     TPop3Step::Top},
    {"POP3: a header line ended by a bare line feed",
     TMailProtocol::Pop3,
     Pop3AfterStat({Hear(), Say("+OK 3 id-c\r\n"), Hear(), Say("+OK 2 id-b\r\n"), Hear(),
                    Say("+OK\r\nSubject: x\n.\r\n")}),
     "STAT\r\nUIDL 3\r\nUIDL 2\r\nTOP 3 0\r\n",
     {},
     TMailFailureCause::MalformedReply,
     TPop3Step::Top},
    {"POP3: more after the header's end",
     TMailProtocol::Pop3,
     Pop3AfterStat({Hear(), Say("+OK 3 id-c\r\n"), Hear(), Say("+OK 2 id-b\r\n"), Hear(),
                    Say(Pop3Top3 + "+OK\r\n")}),
     "STAT\r\nUIDL 3\r\nUIDL 2\r\nTOP 3 0\r\n",
     {},
     TMailFailureCause::MalformedReply,
     TPop3Step::Top},
};

TEST(NewestMessagesScripted, ReadsWhatTheServerGivesAndFailsOnWhatBreaksTheRules) {
    for (const TNewestCase& c : Cases) {
        SCOPED_TRACE(c.name);
        // Plays the server's side until the login's last command is heard, so each case's script
        // opens with the answer to it.
        const TServerScript login = scripted::UpToTheLogin(c.protocol, TMailAuth::Password);
        TScriptedServer server(scripted::Then(login, c.script));
        const TMailCheckResult result = Check(c, server.port());
        // Collected after the check has returned, so the record also shows whether the client
        // logged out.
        const TScriptedServer::TSeen seen = server.Finish();
        // PLAIN joins a NUL, the user, a NUL and the password: 1 + 5 + 1 + 9 = 16 octets. The
        // length is spelled out because the text starts with a NUL, where a plain C string would
        // end.
        const QByteArray loginSent = c.protocol == TMailProtocol::Imap
                                         ? "a1 AUTHENTICATE PLAIN " +
                                               QByteArray("\0alice\0s3cret-Pw", 16).toBase64() +
                                               "\r\n"
                                         : "USER alice\r\nPASS s3cret-Pw\r\n";
        // Equality of the whole record also catches a command too many, such as a TOP for message
        // 1.
        EXPECT_EQ(seen.received, loginSent + c.sent);
        EXPECT_FALSE(seen.spokeOutOfTurn);
        EXPECT_TRUE(seen.closed);
        if (c.cause) {
            // A fatal assertion leaves the whole test, so the cases after this one do not run. It
            // guards the calls to failure() below.
            ASSERT_FALSE(result.succeeded());
            EXPECT_EQ(result.failure().cause, *c.cause)
                << DescribeFailure(result.failure()).toStdString();
            EXPECT_EQ(result.failure().step, *c.step);
            continue;
        }
        ASSERT_TRUE(result.succeeded()) << DescribeFailure(result.failure()).toStdString();
        QStringList subjects;
        for (const TMailMessage& message : result.newest()) {
            // Only the display name is kept from the From field, not the address behind it.
            EXPECT_EQ(message.from, "Ala");
            subjects << message.subject;
        }
        EXPECT_EQ(subjects, c.subjects);
    }
}

// The header of a TOP reply as it arrives: only the fields shown, dot-stuffing undone, the
// block bounded, the end found however the octets are split.
struct THeaderBlockCase {
    const char* name;
    QByteArray reply;
    THeaderBlockReader::TState state;
    // Compared only for Complete and Incomplete. The cases that end in an error leave it out.
    QByteArray header = {};
};

TEST(HeaderBlockReader, KeepsTheFieldsShownUpToTheEnd) {
    // This one field is 9 + 2 * MaxHeaderBlockLength octets long, so the bound falls inside it.
    // The reader must cut there, drop the From field that follows and still find the end of the
    // reply.
    const QByteArray longSubject = "Subject: " + QByteArray(2 * MaxHeaderBlockLength, 's');
    // Undoing the dot-stuffing turns "..Subject" into ".Subject", which is another field and is
    // dropped, while ".." in the body is no end of the reply. In the last case the two halves and
    // the line end between them exceed the limit only together.
    const THeaderBlockCase cases[] = {
        {"fields kept, others and the body dropped",
         "Received: a\r\n\tb\r\nSUBJECT: hi\r\n there\r\nX-Spam: no\r\nfrom: x\r\nDate: d\r\n"
         "\r\nFrom: in the body\r\n.\r\n",
         THeaderBlockReader::Complete, "SUBJECT: hi\r\n there\r\nfrom: x\r\nDate: d\r\n"},
        {"dot-stuffing undone", "..Subject: dotted\r\nSubject: ok\r\n\r\n..\r\n.\r\n",
         THeaderBlockReader::Complete, "Subject: ok\r\n"},
        {"a header cut to the bound", longSubject + "\r\nFrom: late\r\n.\r\n",
         THeaderBlockReader::Complete, longSubject.first(MaxHeaderBlockLength)},
        {"not ended yet", "Subject: hi\r\n\r\n", THeaderBlockReader::Incomplete, "Subject: hi\r\n"},
        {"a bare line feed", "Subject: hi\n.\r\n", THeaderBlockReader::BadLineEnd},
        {"a carriage return inside", "Subject: h\ri\r\n.\r\n", THeaderBlockReader::BadLineEnd},
        {"over every sane size",
         QByteArray(MaxHeaderReplyLength / 2, 'x') + "\r\n" +
             QByteArray(MaxHeaderReplyLength / 2, 'x'),
         THeaderBlockReader::TooLong},
    };
    for (const THeaderBlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole reply at once, then single octets, which split every CRLF and the closing dot
        // line, then sevens, which cut at changing places within the lines.
        for (const qsizetype piece : {c.reply.size(), qsizetype(1), qsizetype(7)}) {
            SCOPED_TRACE(piece);
            THeaderBlockReader reader;
            QByteArray received;
            THeaderBlockReader::TState state = THeaderBlockReader::Incomplete;
            // Stops at the first final state, since an error may be known before the whole reply
            // has been given.
            for (qsizetype at = 0; at < c.reply.size() && state == THeaderBlockReader::Incomplete;
                 at += piece) {
                // The last piece may be shorter, and sliced() must not reach past the end: 15
                // octets in sevens go as 7, 7 and 1.
                received += c.reply.sliced(at, qMin(piece, c.reply.size() - at));
                // The buffer is not cleared here, so whatever Take() leaves in it stands before
                // the next piece.
                state = reader.Take(received);
            }
            ASSERT_EQ(state, c.state);
            if (state != THeaderBlockReader::TooLong && state != THeaderBlockReader::BadLineEnd) {
                EXPECT_EQ(reader.header(), c.header);
            }
        }
    }
}

TEST(Pop3UniqueId, TakesOnlyTheAskedMessagesId) {
    struct TIdCase {
        QByteArray text;
        std::optional<QByteArray> id;
    };
    // An id has 1 to 70 printable octets without spaces, and '~' is the highest of them. So 70
    // pass, while 71, none, a space inside or an octet of 0x80 give no id, as does the number of
    // another message.
    const TIdCase cases[] = {
        {"3 id-c", "id-c"},
        {"3 " + QByteArray(70, '~'), QByteArray(70, '~')},
        {"3 " + QByteArray(71, 'a'), {}},
        {"2 id-b", {}},
        {"3", {}},
        {"3 ", {}},
        {"3 id c", {}},
        {"3 id\x80", {}},
    };
    for (const TIdCase& c : cases) {
        EXPECT_EQ(ReadUniqueId(c.text, 3), c.id) << c.text.toStdString();
    }
}

}  // namespace

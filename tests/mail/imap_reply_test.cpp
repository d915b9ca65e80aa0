// The IMAP response reader: where a response ends (literals, the limits), what it says, and
// the arguments the client quotes into its commands.
#include "mail/imap_reply.h"
#include "mail/imap_command.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// Checks the IMAP response reader and the functions that build command arguments, chiefly with
// tables of raw octets. Scan comes first: it tells how long the first response is, that more
// octets are needed, or that a limit is passed. Read then takes a complete response and splits it
// into fields, from the same reader that scanned it. The first table stops after the scan, the
// second goes on to the fields, and the tricky one repeats both steps with the octets arriving in
// pieces. The last tests call the argument functions alone, with no reader.
struct TScanCase {
    const char* name;
    QByteArray received;
    TImapResponseScan::TState state;
    // For Complete.
    qsizetype length = 0;

    // GoogleTest finds this friend through the argument's type and prints the row's name instead
    // of the struct's bytes. The suite is instantiated without a name generator, so its tests are
    // numbered and this name is what identifies a failing row.
    friend void PrintTo(const TScanCase& c, std::ostream* stream) { *stream << c.name; }
};

class TImapScan : public testing::TestWithParam<TScanCase> {};

TEST_P(TImapScan, FindsWhereTheFirstResponseEnds) {
    const TScanCase& c = GetParam();
    // A new reader for each row, so nothing a reader may keep between scans can reach another row.
    const TImapResponseScan scan = TImapReader().Scan(c.received);
    EXPECT_EQ(scan.state, c.state);
    // Rows for the other states leave length at 0, and it is not compared for them.
    if (c.state == TImapResponseScan::Complete) {
        EXPECT_EQ(scan.length, c.length);
    }
}

// 31 octets: 23 up to the end of the announcing line, 5 for hello, and 3 for the closing bracket
// with its CRLF. The scan table appends a second response to it, which must not count towards the
// length.
const QByteArray FetchWithLiteral = "* 1 FETCH (BODY[] {5}\r\nhello)\r\n";

// Lines of "{0}" literals: each tiny, together past the line limit.
QByteArray EmptyLiterals(int count) {
    // The start is 11 octets and each round adds 7, CRLF included, so 2000 rounds make 14011. The
    // literals add nothing to the literal total; it is the text announcing them that has to reach
    // the line limit.
    QByteArray lines = "* 1 FETCH (";
    for (int i = 0; i < count; ++i) lines += "X {0}\r\n";
    return lines;
}

// A limit is judged on what is announced, without waiting for the content: the two-gigabyte row
// ends right after its announcement. Literal sizes add up over a response, so 40000 and another
// 40000 pass the limit of 65536 together though neither does alone. A size beyond 64 bits must
// count as too large and not wrap round to a small one. MaxImapLineLength octets without a line
// end are too long, while one octet fewer is incomplete, since a line feed could still end it.
// Braces without a number announce nothing.
INSTANTIATE_TEST_SUITE_P(
    Responses, TImapScan,
    testing::Values(
        TScanCase{"OneLine", "* OK ready\r\n", TImapResponseScan::Complete, 12},
        TScanCase{"FirstOfTwo", "* OK a\r\n* OK b\r\n", TImapResponseScan::Complete, 8},
        TScanCase{"LineUnderWay", "* OK rea", TImapResponseScan::Incomplete},
        TScanCase{"Nothing", "", TImapResponseScan::Incomplete},
        TScanCase{"Literal", FetchWithLiteral + "a1 OK\r\n", TImapResponseScan::Complete,
                  FetchWithLiteral.size()},
        // A CRLF inside the literal is its content, not the response's end.
        TScanCase{"LineEndInsideLiteral", "* 1 FETCH (X {4}\r\n\r\n\r\n)\r\n",
                  TImapResponseScan::Complete, 25},
        TScanCase{"NonSynchronizingLiteral", "* STATUS {5+}\r\nINBOX (UNSEEN 1)\r\n",
                  TImapResponseScan::Complete, 33},
        TScanCase{"LiteralUnderWay", "* 1 FETCH (BODY[] {5}\r\nhel", TImapResponseScan::Incomplete},
        TScanCase{"LineAfterLiteralUnderWay", "* 1 FETCH (BODY[] {5}\r\nhello)",
                  TImapResponseScan::Incomplete},
        TScanCase{"TwoGigabyteLiteral", "* 1 FETCH (BODY[] {2147483648}\r\n",
                  TImapResponseScan::LiteralTooLarge},
        TScanCase{"LiteralJustOverTheLimit",
                  "* 1 FETCH (BODY[] {" + QByteArray::number(MaxImapLiteralSize + 1) + "}\r\n",
                  TImapResponseScan::LiteralTooLarge},
        TScanCase{"LiteralSizeBeyond64Bits", "* 1 FETCH (X {123456789012345678901234567890}\r\n",
                  TImapResponseScan::LiteralTooLarge},
        TScanCase{"LiteralsTogetherOverTheLimit",
                  "* 1 FETCH (A {40000}\r\n" + QByteArray(40000, 'x') + " B {40000}\r\n",
                  TImapResponseScan::LiteralTooLarge},
        TScanCase{"NoLineEndWithinTheLimit", QByteArray(MaxImapLineLength, 'A'),
                  TImapResponseScan::LineTooLong},
        TScanCase{"LongLineStillPossible", QByteArray(MaxImapLineLength - 1, 'A'),
                  TImapResponseScan::Incomplete},
        TScanCase{"EmptyLiteralsPastTheLineLimit", EmptyLiterals(2000),
                  TImapResponseScan::LineTooLong},
        TScanCase{"NotALiteral", "* OK {x}\r\n", TImapResponseScan::Complete, 10}));

// The defaults are what a field holds when the response says nothing about it, so a row can stop
// at its last field of interest and the rest is still compared. Rows are filled by position: a
// malformed row needs its run of empty braces to reach problem, and those placeholders are not
// compared.
struct TReadCase {
    const char* name;
    QByteArray response;
    TImapResponseKind kind;
    TImapCondition condition = TImapCondition::None;
    TImapData data = TImapData::None;
    QByteArray tag = {};
    QByteArray code = {};
    QByteArray text = {};
    // Signed 32 bits, so 2147483647 is the largest value a row can expect here. A response without
    // a number leaves it at 0, which is also what \"* 0 RECENT\" gives.
    qint32 number = 0;
    QList<QByteArray> capabilities = {};
    QByteArray mailbox = {};
    // Empty and 0 mean different things: a STATUS without UNSEEN leaves this empty, while UNSEEN 0
    // sets it to 0. Code that shows a count must not confuse the two.
    std::optional<qint32> unseen = {};
    // For Malformed: part of the problem.
    QString problem = {};

    friend void PrintTo(const TReadCase& c, std::ostream* stream) { *stream << c.name; }
};

class TImapRead : public testing::TestWithParam<TReadCase> {};

TEST_P(TImapRead, SaysWhatTheResponseHolds) {
    const TReadCase& c = GetParam();
    TImapReader reader;
    // Makes sure the row is exactly one response before it is read. Malformed rows pass this too:
    // the scan looks for the end, and even a bare line feed counts as one, while judging the
    // content is left to Read.
    ASSERT_EQ(reader.Scan(c.response).length, c.response.size());
    const TImapResponse response = reader.Read(c.response);
    ASSERT_EQ(response.kind, c.kind) << response.problem.toStdString();
    if (c.kind == TImapResponseKind::Malformed) {
        EXPECT_TRUE(response.problem.contains(c.problem)) << response.problem.toStdString();
        // A malformed response is checked by its kind and a part of its problem text; its other
        // fields are not looked at.
        return;
    }
    EXPECT_EQ(response.condition, c.condition);
    EXPECT_EQ(response.data, c.data);
    EXPECT_EQ(response.tag, c.tag);
    EXPECT_EQ(response.code, c.code);
    EXPECT_EQ(response.text, c.text);
    EXPECT_EQ(response.number, c.number);
    EXPECT_EQ(response.capabilities, c.capabilities);
    EXPECT_EQ(response.mailbox, c.mailbox);
    EXPECT_EQ(response.unseen, c.unseen);
}

using Kind = TImapResponseKind;
using Condition = TImapCondition;
using Data = TImapData;

// Lower-case keywords such as preauth and expunge are recognised, and capabilities come out in
// upper case, with no empty entry for a doubled space. UNSEEN must fit a signed 32-bit number, so
// 2147483647 passes and 2147483648 is malformed, while a UIDVALIDITY of 4294967295 in the same
// list is accepted, and so is NIL for APPENDLIMIT. A word such as \"many\" spoils the whole
// response even though UNSEEN was read before it. Quoted and literal mailbox names arrive
// unescaped and complete, with the brackets inside a literal taken as part of the name.
INSTANTIATE_TEST_SUITE_P(
    Responses, TImapRead,
    testing::Values(
        TReadCase{"GreetingWithCapabilities",
                  "* OK [CAPABILITY IMAP4rev1 STARTTLS auth=plain] Dovecot ready.\r\n",
                  Kind::Untagged,
                  Condition::Ok,
                  Data::None,
                  {},
                  "CAPABILITY",
                  "Dovecot ready.",
                  0,
                  {"IMAP4REV1", "STARTTLS", "AUTH=PLAIN"}},
        TReadCase{"Bye",
                  "* BYE Too many connections\r\n",
                  Kind::Untagged,
                  Condition::Bye,
                  Data::None,
                  {},
                  {},
                  "Too many connections"},
        TReadCase{"Preauth",
                  "* preauth welcome\r\n",
                  Kind::Untagged,
                  Condition::Preauth,
                  Data::None,
                  {},
                  {},
                  "welcome"},
        TReadCase{"Capability",
                  "* CAPABILITY IMAP4rev1 IDLE  SASL-IR\r\n",
                  Kind::Untagged,
                  Condition::None,
                  Data::Capability,
                  {},
                  {},
                  {},
                  0,
                  {"IMAP4REV1", "IDLE", "SASL-IR"}},
        TReadCase{"TaggedOk", "a1 OK [READ-ONLY] Examine completed\r\n", Kind::Tagged,
                  Condition::Ok, Data::None, "a1", "READ-ONLY", "Examine completed"},
        TReadCase{"TaggedNoWithAlert", "a4 NO [ALERT] Mailbox is locked\r\n", Kind::Tagged,
                  Condition::No, Data::None, "a4", "ALERT", "Mailbox is locked"},
        TReadCase{"TaggedBadWithoutText", "a2 BAD\r\n", Kind::Tagged, Condition::Bad, Data::None,
                  "a2"},
        TReadCase{"Status",
                  "* STATUS INBOX (MESSAGES 12 UNSEEN 3 UIDVALIDITY 4294967295)\r\n",
                  Kind::Untagged,
                  Condition::None,
                  Data::Status,
                  {},
                  {},
                  {},
                  0,
                  {},
                  "INBOX",
                  3},
        TReadCase{"StatusQuotedMailbox",
                  "* STATUS \"Sent \\\"old\\\" \\\\ mail\" (UNSEEN 0)\r\n",
                  Kind::Untagged,
                  Condition::None,
                  Data::Status,
                  {},
                  {},
                  {},
                  0,
                  {},
                  "Sent \"old\" \\ mail",
                  0},
        TReadCase{"StatusLiteralMailbox",
                  "* STATUS {6}\r\nA (B)c (UNSEEN 2147483647)\r\n",
                  Kind::Untagged,
                  Condition::None,
                  Data::Status,
                  {},
                  {},
                  {},
                  0,
                  {},
                  "A (B)c",
                  2147483647},
        TReadCase{"StatusWithoutUnseen",
                  "* STATUS INBOX (MESSAGES 2 APPENDLIMIT NIL)\r\n",
                  Kind::Untagged,
                  Condition::None,
                  Data::Status,
                  {},
                  {},
                  {},
                  0,
                  {},
                  "INBOX"},
        TReadCase{"Exists",
                  "* 23 EXISTS\r\n",
                  Kind::Untagged,
                  Condition::None,
                  Data::Exists,
                  {},
                  {},
                  {},
                  23},
        TReadCase{"Expunge",
                  "* 5 expunge\r\n",
                  Kind::Untagged,
                  Condition::None,
                  Data::Expunge,
                  {},
                  {},
                  {},
                  5},
        TReadCase{"FetchWithLiteral",
                  "* 7 FETCH (FLAGS (\\Seen) BODY[] {3}\r\nabc)\r\n",
                  Kind::Untagged,
                  Condition::None,
                  Data::Fetch,
                  {},
                  {},
                  {},
                  7},
        TReadCase{"Recent",
                  "* 0 RECENT\r\n",
                  Kind::Untagged,
                  Condition::None,
                  Data::Other,
                  {},
                  {},
                  {},
                  0},
        TReadCase{"Flags", "* FLAGS (\\Answered \\Seen)\r\n", Kind::Untagged, Condition::None,
                  Data::Other},
        TReadCase{"Continuation",
                  "+ idling\r\n",
                  Kind::Continuation,
                  Condition::None,
                  Data::None,
                  {},
                  {},
                  "idling"},
        TReadCase{"EmptyContinuation", "+\r\n", Kind::Continuation},
        TReadCase{"BareLineFeed",
                  "* OK ready\n",
                  Kind::Malformed,
                  {},
                  {},
                  {},
                  {},
                  {},
                  0,
                  {},
                  {},
                  {},
                  "not ended by CRLF"},
        TReadCase{"CarriageReturnInside",
                  "* OK re\rady\r\n",
                  Kind::Malformed,
                  {},
                  {},
                  {},
                  {},
                  {},
                  0,
                  {},
                  {},
                  {},
                  "not ended by CRLF"},
        TReadCase{"NulInside",
                  QByteArray("* OK re\0ady\r\n", 13),
                  Kind::Malformed,
                  {},
                  {},
                  {},
                  {},
                  {},
                  0,
                  {},
                  {},
                  {},
                  "not ended by CRLF"},
        TReadCase{"UnseenBeyond32Bits",
                  "* STATUS INBOX (UNSEEN 2147483648)\r\n",
                  Kind::Malformed,
                  {},
                  {},
                  {},
                  {},
                  {},
                  0,
                  {},
                  {},
                  {},
                  "does not fit 32 bits"},
        TReadCase{"NegativeUnseen",
                  "* STATUS INBOX (UNSEEN -1)\r\n",
                  Kind::Malformed,
                  {},
                  {},
                  {},
                  {},
                  {},
                  0,
                  {},
                  {},
                  {},
                  "does not fit 32 bits"},
        TReadCase{"ExistsBeyond32Bits",
                  "* 4294967296 EXISTS\r\n",
                  Kind::Malformed,
                  {},
                  {},
                  {},
                  {},
                  {},
                  0,
                  {},
                  {},
                  {},
                  "does not fit 32 bits"},
        TReadCase{"StatusListUnclosed",
                  "* STATUS INBOX (UNSEEN 3\r\n",
                  Kind::Malformed,
                  {},
                  {},
                  {},
                  {},
                  {},
                  0,
                  {},
                  {},
                  {},
                  "without its \")\""},
        TReadCase{"StatusValueNotANumber",
                  "* STATUS INBOX (UNSEEN 3 MESSAGES many)\r\n",
                  Kind::Malformed,
                  {},
                  {},
                  {},
                  {},
                  {},
                  0,
                  {},
                  {},
                  {},
                  "not a number"},
        TReadCase{"StatusQuoteUnclosed",
                  "* STATUS \"INBOX (UNSEEN 3)\r\n",
                  Kind::Malformed,
                  {},
                  {},
                  {},
                  {},
                  {},
                  0,
                  {},
                  {},
                  {},
                  "no mailbox"},
        TReadCase{"CodeUnclosed",
                  "a1 OK [ALERT oops\r\n",
                  Kind::Malformed,
                  {},
                  {},
                  {},
                  {},
                  {},
                  0,
                  {},
                  {},
                  {},
                  "without its \"]\""},
        TReadCase{"TagWithoutStatus",
                  "a1 FETCH\r\n",
                  Kind::Malformed,
                  {},
                  {},
                  {},
                  {},
                  {},
                  0,
                  {},
                  {},
                  {},
                  "no OK, NO or BAD"},
        TReadCase{"NoTag", " OK\r\n", Kind::Malformed, {}, {}, {}, {}, {}, 0, {}, {}, {}, "no tag"},
        TReadCase{"StarAlone",
                  "*\r\n",
                  Kind::Malformed,
                  {},
                  {},
                  {},
                  {},
                  {},
                  0,
                  {},
                  {},
                  {},
                  "no space after"}));

// What the first response of received gives when its octets arrive piece at a time; read from
// a copy, as the connection reads it, so the views point into response.
struct TPieceRead {
    TImapResponseScan scan;
    // Owns the octets that the views in read point into, so the two must stay together. Returning
    // the struct by value is fine: a moved or copied QByteArray keeps the same buffer until it is
    // modified.
    QByteArray response;
    // Stays as constructed unless the scan ended as Complete.
    TImapResponse read;
};

TPieceRead ReadInPieces(const QByteArray& received, qsizetype piece) {
    // One reader serves the scans of every prefix and the final Read, as it would on a connection.
    // A reader that remembers how far it got is thereby tested on resuming at each cut.
    TImapReader reader;
    TPieceRead pieces{{TImapResponseScan::Incomplete}, {}, {}};
    // The prefix grows by piece and is capped at the full size. With 30 octets received and pieces
    // of 7 the sizes are 7, 14, 21, 28 and 30. A piece as long as the input gives a single scan of
    // the whole.
    for (qsizetype size = qMin(piece, received.size());;
         size = qMin(size + piece, received.size())) {
        // Each scan gets the whole prefix from the first octet, not just the newly arrived piece.
        pieces.scan = reader.Scan(QByteArrayView(received).first(size));
        // Stops at the first state that is final. The second condition ends input that remains
        // incomplete: the loop header has no condition and size no longer grows at the end, so
        // without it the same scan would repeat forever.
        if (pieces.scan.state != TImapResponseScan::Incomplete || size == received.size()) break;
    }
    if (pieces.scan.state == TImapResponseScan::Complete) {
        // The last prefix may reach into the next response, so it is cut to the scanned length. In
        // FirstOfTwoAfterALiteral the first response is 23 octets, and with pieces of 7 the prefix
        // that first contains it is 28 long.
        pieces.response = received.first(pieces.scan.length);
        pieces.read = reader.Read(pieces.response);
    }
    return pieces;
}

// Inputs where a reader that delimits a response and reads it in one pass could part from one
// that scans it first: octets arriving in pieces, bounds met exactly, announcements that are
// almost literals, digits that are not a number. Each is read whole and in pieces.
struct TTrickyCase {
    const char* name;
    QByteArray received;
    TImapResponseScan::TState state;
    // For Complete: the response's length and what reading it gives.
    qsizetype length = 0;
    // Compared only after a Complete scan, so rows that end at a limit leave out everything from
    // length on.
    TImapResponseKind kind = TImapResponseKind::Malformed;
    // For Malformed, part of the problem; else the mailbox of a STATUS response or the text.
    QString said = {};

    friend void PrintTo(const TTrickyCase& c, std::ostream* stream) { *stream << c.name; }
};

class TImapTricky : public testing::TestWithParam<TTrickyCase> {};

TEST_P(TImapTricky, ReadsAlikeWholeAndInPieces) {
    const TTrickyCase& c = GetParam();
    // The whole input comes first as the plain case. Single octets put a cut at each position,
    // inside CRLF and inside the braces as well; 2 and 7 deliver several octets at once and cut
    // elsewhere. The casts give the list one element type, which the loop needs to deduce it.
    for (const qsizetype piece : {c.received.size(), qsizetype(1), qsizetype(2), qsizetype(7)}) {
        // The piece size is added to each failure message, since the row's name does not tell
        // which of the four rounds failed.
        SCOPED_TRACE(piece);
        const TPieceRead pieces = ReadInPieces(c.received, piece);
        // The expected state is the same for each piece size: a limit must not depend on how the
        // octets were cut.
        ASSERT_EQ(pieces.scan.state, c.state);
        // Without a complete response nothing was read, so there are no fields to compare.
        if (c.state != TImapResponseScan::Complete) continue;
        EXPECT_EQ(pieces.scan.length, c.length);
        const TImapResponse& read = pieces.read;
        ASSERT_EQ(read.kind, c.kind) << read.problem.toStdString();
        if (c.kind == TImapResponseKind::Malformed) {
            EXPECT_TRUE(read.problem.contains(c.said)) << read.problem.toStdString();
        } else if (read.data == TImapData::Status) {
            // Compares the name's content with the announcement stripped: a literal of two CRLFs
            // must come back as those four octets.
            EXPECT_EQ(read.mailbox, c.said.toLatin1());
        } else {
            // Responses with a condition carry their text here, literals in it included with their
            // announcement. FETCH rows take this branch too and expect an empty text.
            EXPECT_EQ(read.text, c.said.toLatin1());
        }
    }
}

// A response whose octets outside its literals are exactly the limit, the CRLF included.
QByteArray LineOf(qsizetype length, const QByteArray& end = "\r\n") {
    // The 5 octets of the start, the filling and end add up to length: for the limit with a plain
    // CRLF the filling is the limit less 7, the text the LineAtTheLimit row expects. A length
    // smaller than start and end together would give a line longer than asked.
    const QByteArray start = "* OK ";
    return start + QByteArray(length - start.size() - end.size(), 'x') + end;
}

const QByteArray LiteralFull(MaxImapLiteralSize, 'x');
// Two of these fill the literal limit exactly, 32768 + 32768 = 65536, so one octet more in the
// second announcement passes it.
const QByteArray LiteralHalf(MaxImapLiteralSize / 2, 'x');

using Scan = TImapResponseScan;

// The digits of a literal's size are limited in count as well as value: twenty that make 1
// announce one octet, twenty-one that make 1 are too large. An UNSEEN of twenty-one digits is
// refused likewise. In LiteralAnnouncedAtTheLimit the announcing line already fills the line
// limit, leaving no room for the CRLF after the literal. An announcement counts only right before
// a CRLF: followed by a second CR or a bare line feed it is plain text and the response ends at
// that line. A NUL before it does not stop the literal from being skipped, but makes the response
// malformed when read.
INSTANTIATE_TEST_SUITE_P(
    Responses, TImapTricky,
    testing::Values(
        TTrickyCase{"LiteralMailbox", "* STATUS {5}\r\nINBOX (UNSEEN 4)\r\n", Scan::Complete, 32,
                    Kind::Untagged, "INBOX"},
        TTrickyCase{"LiteralOfLineEnds", "* STATUS {4}\r\n\r\n\r\n (UNSEEN 1)\r\n", Scan::Complete,
                    31, Kind::Untagged, "\r\n\r\n"},
        TTrickyCase{"EmptyLiteral", "* STATUS {0}\r\n (UNSEEN 1)\r\n", Scan::Complete, 27,
                    Kind::Untagged, ""},
        TTrickyCase{"LeadingZeros", "* STATUS {00005+}\r\nINBOX (UNSEEN 4)\r\n", Scan::Complete, 37,
                    Kind::Untagged, "INBOX"},
        TTrickyCase{"TwentyDigits", "* OK {00000000000000000001}\r\nx\r\n", Scan::Complete, 32,
                    Kind::Untagged, "{00000000000000000001}\r\nx"},
        TTrickyCase{"TwentyOneDigits", "* OK {000000000000000000001}\r\nx\r\n",
                    Scan::LiteralTooLarge},
        TTrickyCase{"LiteralAtTheLimit", "* 1 FETCH (BODY[] {65536}\r\n" + LiteralFull + ")\r\n",
                    Scan::Complete, 27 + MaxImapLiteralSize + 3, Kind::Untagged, ""},
        TTrickyCase{
            "LiteralsTogetherAtTheLimit",
            "* 1 FETCH (A {32768}\r\n" + LiteralHalf + " B {32768}\r\n" + LiteralHalf + ")\r\n",
            Scan::Complete, 22 + 12 + MaxImapLiteralSize + 3, Kind::Untagged, ""},
        TTrickyCase{"LiteralsTogetherOneOver",
                    "* 1 FETCH (A {32768}\r\n" + LiteralHalf + " B {32769}\r\n",
                    Scan::LiteralTooLarge},
        TTrickyCase{"LineAtTheLimit", LineOf(MaxImapLineLength), Scan::Complete, MaxImapLineLength,
                    Kind::Untagged, QString(MaxImapLineLength - 7, 'x')},
        TTrickyCase{"LineOneOver", LineOf(MaxImapLineLength + 1), Scan::LineTooLong},
        TTrickyCase{"LiteralAnnouncedAtTheLimit", LineOf(MaxImapLineLength, "{1}\r\n") + "x\r\n",
                    Scan::LineTooLong},
        TTrickyCase{"PlusWithoutDigits", "* OK {+}\r\n", Scan::Complete, 10, Kind::Untagged, "{+}"},
        TTrickyCase{"TwoPluses", "* OK {5++}\r\n", Scan::Complete, 12, Kind::Untagged, "{5++}"},
        TTrickyCase{"DigitAfterPlus", "* OK {5+5}\r\n", Scan::Complete, 12, Kind::Untagged,
                    "{5+5}"},
        TTrickyCase{"SpaceBeforeBrace", "* OK {5 }\r\n", Scan::Complete, 11, Kind::Untagged,
                    "{5 }"},
        TTrickyCase{"LastBraceAnnounces", "* OK {1{2}\r\nab\r\n", Scan::Complete, 16,
                    Kind::Untagged, "{1{2}\r\nab"},
        // Only the "{" that announces the literal starts it.
        TTrickyCase{"BraceBeforeTheAnnouncingOne", "* STATUS {a{5}\r\nINBOX (UNSEEN 1)\r\n",
                    Scan::Complete, 34, Kind::Malformed, "no mailbox"},
        TTrickyCase{"BraceNotAtTheLineEnd", "* STATUS {5} (UNSEEN 1)\r\n", Scan::Complete, 25,
                    Kind::Malformed, "no mailbox"},
        TTrickyCase{"CarriageReturnTwice", "* OK {3}\r\r\nabc\r\n", Scan::Complete, 11,
                    Kind::Malformed, "not ended by CRLF"},
        TTrickyCase{"BareLineFeedAfterAnnouncement", "* OK {3}\nabc\r\n", Scan::Complete, 9,
                    Kind::Malformed, "not ended by CRLF"},
        TTrickyCase{"NulBeforeAnnouncement", QByteArray("* OK \0{3}\r\nabc\r\n", 16),
                    Scan::Complete, 16, Kind::Malformed, "not ended by CRLF"},
        TTrickyCase{"CarriageReturnAfterLiteral", "* OK {1}\r\nx\ry\r\n", Scan::Complete, 15,
                    Kind::Malformed, "not ended by CRLF"},
        TTrickyCase{"UnseenNotDigits", "* STATUS INBOX (UNSEEN 1x)\r\n", Scan::Complete, 28,
                    Kind::Malformed, "does not fit 32 bits: 1x"},
        TTrickyCase{"UnseenOfTwentyOneDigits", "* STATUS INBOX (UNSEEN 000000000000000000001)\r\n",
                    Scan::Complete, 47, Kind::Malformed,
                    "does not fit 32 bits: 00000000000000000000"},
        TTrickyCase{"MessageNumberNotDigits", "* 12a EXISTS\r\n", Scan::Complete, 14,
                    Kind::Malformed, "a message number that does not fit 32 bits"},
        TTrickyCase{"FirstOfTwoAfterALiteral", "* 1 FETCH (X {2}\r\nab)\r\na1 OK\r\n",
                    Scan::Complete, 23, Kind::Untagged, ""}));

// What the check reads of the newest unseen messages: the UIDs SEARCH found, and each FETCH's
// UID and header section, however the server spells the section back.
struct TMessageDataCase {
    const char* name;
    QByteArray response;
    // Malformed rows fill this in as well, but it is not compared for them.
    TImapData data;
    QList<quint32> found = {};
    std::optional<quint32> uid = {};
    // Absent and empty differ: a FETCH with flags alone has no section, while a section sent as
    // NIL is present and empty.
    std::optional<QByteArray> section = {};
    // For a malformed response: part of the problem.
    QString problem = {};
};

TEST(ImapMessageData, ReadsSearchResultsAndFetchedHeaders) {
    // 29 octets with an empty line at the end, so the literal built from it holds three CRLFs. A
    // reader that took one of them for the end of the response would cut the header short.
    const QByteArray header = "From: a@b.pl\r\nSubject: hi\r\n\r\n";
    const QByteArray literal = "{" + QByteArray::number(header.size()) + "}\r\n" + header;
    // Search results are unsigned and not zero: 4294967295 passes, 0 and 4294967296 do not, and
    // one bad entry makes the whole response malformed. The section is recognised with its field
    // names quoted, with an origin such as <0>, before or after the UID, and as a literal, a
    // quoted string or NIL. In the row of nested lists the 100 brackets are all closed again, so
    // it is the depth that makes the list unreadable.
    const TMessageDataCase cases[] = {
        {"search results", "* SEARCH 2 84 4294967295\r\n", Data::Search, {2, 84, 4294967295U}},
        {"nothing found", "* SEARCH\r\n", Data::Search},
        {"search in lower case", "* search 5\r\n", Data::Search, {5}},
        {"a zero in the results", "* SEARCH 0\r\n", Data::Search, {}, {}, {}, "SEARCH result"},
        {"a result beyond 32 bits",
         "* SEARCH 4294967296\r\n",
         Data::Search,
         {},
         {},
         {},
         "SEARCH result"},
        {"a word in the results",
         "* SEARCH 3 (MODSEQ 9)\r\n",
         Data::Search,
         {},
         {},
         {},
         "SEARCH result"},
        {"the section as asked",
         "* 12 FETCH (UID 801 BODY[HEADER.FIELDS (FROM SUBJECT DATE)] " + literal + ")\r\n",
         Data::Fetch,
         {},
         801,
         header},
        {"the section quoted, with its origin, UID last",
         "* 12 FETCH (BODY[HEADER.FIELDS (\"From\" \"Subject\" \"Date\")]<0> " + literal +
             " UID 801)\r\n",
         Data::Fetch,
         {},
         801,
         header},
        {"flags beside, the section as a quoted string",
         "* 3 FETCH (FLAGS (\\Recent $Junk) UID 9 BODY[HEADER.FIELDS (FROM)] \"From: x\")\r\n",
         Data::Fetch,
         {},
         9,
         "From: x"},
        {"an empty section",
         "* 3 FETCH (UID 9 BODY[HEADER.FIELDS (FROM)] NIL)\r\n",
         Data::Fetch,
         {},
         9,
         QByteArray()},
        {"flags alone", "* 3 FETCH (FLAGS (\\Seen))\r\n", Data::Fetch},
        {"a section that is no string",
         "* 3 FETCH (UID 9 BODY[HEADER] 12)\r\n",
         Data::Fetch,
         {},
         {},
         {},
         "not a string"},
        {"a section without its bracket",
         "* 3 FETCH (UID 9 BODY[HEADER {3}\r\nabc)\r\n",
         Data::Fetch,
         {},
         {},
         {},
         "\"]\""},
        {"an origin without its end",
         "* 3 FETCH (UID 9 BODY[]<0 NIL)\r\n",
         Data::Fetch,
         {},
         {},
         {},
         "origin"},
        {"a UID of zero", "* 3 FETCH (UID 0)\r\n", Data::Fetch, {}, {}, {}, "UID"},
        {"a list without its end", "* 3 FETCH (UID 9\r\n", Data::Fetch, {}, {}, {}, "\")\""},
        {"lists nested without end",
         "* 3 FETCH (BODYSTRUCTURE " + QByteArray(100, '(') + QByteArray(100, ')') + ")\r\n",
         Data::Fetch,
         {},
         {},
         {},
         "cannot be read"},
    };
    for (const TMessageDataCase& c : cases) {
        // The rows share one test, so the name has to be traced to tell them apart. A failed
        // ASSERT ends the test, and the rows after it are not run.
        SCOPED_TRACE(c.name);
        TImapReader reader;
        // Keeps the order a connection uses, scan and then read, and makes sure the row is a
        // single response, malformed or not.
        ASSERT_EQ(reader.Scan(c.response).length, c.response.size());
        const TImapResponse response = reader.Read(c.response);
        // A problem text marks the row as malformed; the text must appear somewhere in the
        // reported problem.
        if (!c.problem.isEmpty()) {
            ASSERT_EQ(response.kind, Kind::Malformed);
            EXPECT_TRUE(response.problem.contains(c.problem)) << response.problem.toStdString();
            continue;
        }
        ASSERT_EQ(response.kind, Kind::Untagged) << response.problem.toStdString();
        EXPECT_EQ(response.data, c.data);
        EXPECT_EQ(response.found, c.found);
        EXPECT_EQ(response.uid, c.uid);
        EXPECT_EQ(response.section, c.section);
    }
}

// A quoted string holds ASCII text on one line. The function returns an empty optional for
// anything else, and the caller has to deal with that.
TEST(ImapCommand, QuotesWhatAQuotedStringCanCarry) {
    EXPECT_EQ(QuotedString("alice"), "\"alice\"");
    // The quote and the backslash each get a backslash in front, so the server does not end the
    // string early; the space needs nothing.
    EXPECT_EQ(QuotedString("a\"b\\c d"), "\"a\\\"b\\\\c d\"");
    // A tab goes through as it is, without an escape.
    EXPECT_EQ(QuotedString("tab\there"), "\"tab\there\"");
    EXPECT_EQ(QuotedString("zażółć"), std::nullopt);
    // A line end inside the quotes would end the command, and the server would take the remainder
    // as a second one.
    EXPECT_EQ(QuotedString("line\r\nA2 DELETE INBOX"), std::nullopt);
}

TEST(ImapCommand, OtherTextGoesAsALiteralOnlyWhereTheServerTakesOne) {
    const QString polish = "hasło";
    // The size counts UTF-8 octets, not characters: five letters, of which one takes two octets,
    // make 6. The plus sign means the client sends the content at once, without waiting for a
    // continuation.
    EXPECT_EQ(StringArgument(polish, TLiteralSupport::Plus), "{6+}\r\nhas\xc5\x82o");
    EXPECT_EQ(StringArgument(polish, TLiteralSupport::Minus), "{6+}\r\nhas\xc5\x82o");
    // Without support for such literals there is no way left to send the text, so the result is
    // empty instead of a damaged string.
    EXPECT_EQ(StringArgument(polish, TLiteralSupport::None), std::nullopt);
    // The number of characters is exactly the limit, but each takes two octets in UTF-8, so the
    // literal would be twice the limit. A check on characters would let it through.
    EXPECT_EQ(StringArgument(QString(MaxLiteralMinusSize, QChar(0x142)), TLiteralSupport::Minus),
              std::nullopt);
    // A line feed is refused even where the server takes literals of the larger kind.
    EXPECT_EQ(StringArgument("ł\n", TLiteralSupport::Plus), std::nullopt);
    // Text that fits a quoted string is sent as one, whatever the server supports; the literal is
    // the fallback.
    EXPECT_EQ(StringArgument("plain", TLiteralSupport::None), "\"plain\"");
}

// Modified UTF-7 writes other than ASCII characters as base64 of their UTF-16 units between \"&\"
// and \"-\". Its alphabet has a comma in place of the slash, as in \"U,BTFw\", so an encoded part
// cannot be mistaken for a step in the mailbox path.
TEST(ImapCommand, MailboxNamesInModifiedUtf7) {
    EXPECT_EQ(MailboxArgument("INBOX"), "\"INBOX\"");
    // U+00FC is the 16 bits 00FC; padded to 18 and cut into sixes they are 0, 15 and 48, which
    // base64 writes as A, P and w.
    EXPECT_EQ(MailboxArgument("Entwürfe"), "\"Entw&APw-rfe\"");
    // A plain ampersand would start an encoded part, so it is written as \"&-\".
    EXPECT_EQ(MailboxArgument("Tom & Jerry"), "\"Tom &- Jerry\"");
    // RFC 3501's own example.
    EXPECT_EQ(MailboxArgument("~peter/mail/台北/日本語"), "\"~peter/mail/&U,BTFw-/&ZeVnLIqe-\"");
    // The name still goes through quoting, so a quote in it is escaped as in other arguments.
    EXPECT_EQ(MailboxArgument("a\"b"), "\"a\\\"b\"");
}

}  // namespace

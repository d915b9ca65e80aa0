// The reply reader: line ends, status indicators, multi-line bodies, CAPA's SASL mechanisms and
// STAT counts, at and past their limits.
#include "mail/pop3_reply.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

// A reply line of exactly length octets, CRLF included.
QByteArray LineOfLength(qsizetype length) {
    // The 6 octets taken off are "+OK " (4) and CRLF (2), so a length of 512 gives 506 x's.
    // Lengths below 6 cannot be met: the filler is then empty and the result is still 6 octets
    // long.
    return "+OK " + QByteArray(length - 6, 'x') + "\r\n";
}

// A line as received, with the kind and text it must be read as. For the kinds that report a
// broken line the rows expect an empty text, so no part of such a line is passed on.
struct TLineCase {
    const char* name;
    QByteArray line;
    TReplyKind kind;
    QByteArray text;

    friend void PrintTo(const TLineCase& c, std::ostream* stream) { *stream << c.name; }
};

class TReplyLine : public testing::TestWithParam<TLineCase> {};

TEST_P(TReplyLine, IsRead) {
    const TPop3Reply reply = ReadReplyLine(GetParam().line);
    EXPECT_EQ(reply.kind, GetParam().kind);
    // Compared as byte arrays and so by length too, which lets NulInTextIsKept tell "a\0b" from a
    // text cut off at the NUL.
    EXPECT_EQ(reply.text.toByteArray(), GetParam().text);
}

// The status is matched exactly, in upper case, and must be followed by a space or the line end; a
// tab or a further letter makes it BadStatus. A lone plus is a continuation, with or without its
// space. The row with a NUL gives its sizes, 9 and 3, because a QByteArray built from a plain
// literal would end at the NUL. The limit counts CRLF: 4 + 506 + 2 = 512 passes and 513 does not.
INSTANTIATE_TEST_SUITE_P(
    Lines, TReplyLine,
    testing::Values(
        TLineCase{"PositiveWithText", "+OK POP3 server ready\r\n", TReplyKind::Positive,
                  "POP3 server ready"},
        TLineCase{"PositiveAlone", "+OK\r\n", TReplyKind::Positive, ""},
        TLineCase{"NegativeWithText", "-ERR [AUTH] Authentication failed.\r\n",
                  TReplyKind::Negative, "[AUTH] Authentication failed."},
        TLineCase{"NegativeAlone", "-ERR\r\n", TReplyKind::Negative, ""},
        TLineCase{"ApopTimestampIsJustText", "+OK ready <1896.697170952@dbc.mtview.ca.us>\r\n",
                  TReplyKind::Positive, "ready <1896.697170952@dbc.mtview.ca.us>"},
        TLineCase{"LowerCaseStatus", "+ok ready\r\n", TReplyKind::BadStatus, ""},
        TLineCase{"StatusRunsOn", "+OKAY\r\n", TReplyKind::BadStatus, ""},
        TLineCase{"ErrorRunsOn", "-ERROR\r\n", TReplyKind::BadStatus, ""},
        TLineCase{"NoStatus", "ready\r\n", TReplyKind::BadStatus, ""},
        TLineCase{"EmptyLine", "\r\n", TReplyKind::BadStatus, ""},
        TLineCase{"TabAfterStatus", "+OK\tready\r\n", TReplyKind::BadStatus, ""},
        TLineCase{"ContinuationWithChallenge", "+ eyJzIjoxfQ==\r\n", TReplyKind::Continuation,
                  "eyJzIjoxfQ=="},
        TLineCase{"ContinuationEmpty", "+ \r\n", TReplyKind::Continuation, ""},
        TLineCase{"ContinuationBare", "+\r\n", TReplyKind::Continuation, ""},
        TLineCase{"PlusRunsOn", "+OKAY\r\n", TReplyKind::BadStatus, ""},
        TLineCase{"BareLineFeed", "+OK ready\n", TReplyKind::BadLineEnd, ""},
        TLineCase{"NoLineEnd", "+OK ready", TReplyKind::BadLineEnd, ""},
        TLineCase{"CarriageReturnInside", "+OK re\rady\r\n", TReplyKind::BadLineEnd, ""},
        TLineCase{"TwoLines", "+OK\r\n+OK\r\n", TReplyKind::BadLineEnd, ""},
        TLineCase{"NulInTextIsKept", QByteArray("+OK a\0b\r\n", 9), TReplyKind::Positive,
                  QByteArray("a\0b", 3)},
        TLineCase{"LongestAllowed", LineOfLength(512), TReplyKind::Positive, QByteArray(506, 'x')},
        TLineCase{"OneOctetTooLong", LineOfLength(513), TReplyKind::TooLong, ""}),
    [](const testing::TestParamInfo<TLineCase>& info) { return info.param.name; });

TEST(ScanReplyLine, FindsTheFirstLineEnd) {
    const TReplyLineScan scan = ScanReplyLine("+OK\r\n-ERR\r\n");
    EXPECT_EQ(scan.state, TReplyLineScan::Complete);
    // The length takes in the CRLF, 3 + 2 = 5, so it is also the offset at which the next line
    // starts.
    EXPECT_EQ(scan.length, 5);
}

TEST(ScanReplyLine, WaitsForMoreWhileTheLineCanStillEndInTime) {
    EXPECT_EQ(ScanReplyLine("").state, TReplyLineScan::Incomplete);
    EXPECT_EQ(ScanReplyLine("+OK read").state, TReplyLineScan::Incomplete);
    // 511 octets ending in CR: the one octet still missing can be the LF that completes the line
    // at exactly 512, so giving up here would be too early.
    EXPECT_EQ(ScanReplyLine(LineOfLength(512).chopped(1)).state, TReplyLineScan::Incomplete);
    EXPECT_EQ(ScanReplyLine(LineOfLength(512)).length, 512);
}

TEST(ScanReplyLine, GivesUpOnALineThatCannotEndInTime) {
    // 512 octets without a line end can no longer finish within the limit, whatever comes next, so
    // the scan need not wait for more.
    EXPECT_EQ(ScanReplyLine(QByteArray(512, 'A')).state, TReplyLineScan::TooLong);
    // Here the first 512 octets end in CR and the LF is octet 513, one too late.
    EXPECT_EQ(ScanReplyLine(LineOfLength(513)).state, TReplyLineScan::TooLong);
    // The line end is present but far past the limit; finding it must not turn the line into a
    // Complete one.
    EXPECT_EQ(ScanReplyLine(QByteArray(100000, 'A') + "\r\n").state, TReplyLineScan::TooLong);
}

// A body of count lines of the given text, not yet ended.
QByteArray Lines(qsizetype count, const QByteArray& text) {
    // The ending ".\r\n" is left to the caller, which lets the rows place it before, at or past a
    // limit.
    return (text + "\r\n").repeated(count);
}

// What has been received so far and what the body reader must make of it. Rows for other states
// than Complete leave lines and length at their defaults, and the test compares those too, so an
// unfinished or broken body must report no lines and a length of 0.
struct TBodyCase {
    const char* name;
    QByteArray received;
    TMultiLineBody::TState state;
    // For Complete.
    QList<QByteArray> lines = {};
    // Octets used up by the body, its ending ".\r\n" included. In WhatFollowsIsNotRead that is 3 +
    // 3 = 6, and the "+OK" behind it is left for the next read.
    qsizetype length = 0;

    friend void PrintTo(const TBodyCase& c, std::ostream* stream) { *stream << c.name; }
};

class TMultiLine : public testing::TestWithParam<TBodyCase> {};

TEST_P(TMultiLine, IsReadUpToItsEnd) {
    const TBodyCase& c = GetParam();
    const TMultiLineBody body = ReadMultiLineBody(c.received);
    // Fatal, since comparing lines and lengths would just add noise once the state itself is
    // wrong.
    ASSERT_EQ(body.state, c.state);
    QList<QByteArray> lines;
    for (const QByteArrayView line : body.lines) lines << line.toByteArray();
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(body.length, c.length);
}

// 8192 octets of 16 lines of 512: the last line's end decides.
const QByteArray FullLine = QByteArray(510, 'x') + "\r\n";

// Capabilities uses 6 + 12 + 3 = 21 octets; DotStuffed uses 10 + 3 = 13 and loses one of its two
// leading dots. LongestWithItsEnd fills the limit exactly: 15 * 512 = 7680, then 507 + 2 + 3 =
// 512, together 8192. EndPastTheLimit has 8192 octets of whole lines, so its end would stop at
// 8195. LineTooLong is far below 8192, which shows that the limit on a single line applies by
// itself, even before a line end arrives.
INSTANTIATE_TEST_SUITE_P(
    Bodies, TMultiLine,
    testing::Values(
        TBodyCase{"Capabilities",
                  "USER\r\nSASL PLAIN\r\n.\r\n",
                  TMultiLineBody::Complete,
                  {"USER", "SASL PLAIN"},
                  21},
        TBodyCase{"Empty", ".\r\n", TMultiLineBody::Complete, {}, 3},
        TBodyCase{"DotStuffed", "..hidden\r\n.\r\n", TMultiLineBody::Complete, {".hidden"}, 13},
        TBodyCase{"WhatFollowsIsNotRead", "A\r\n.\r\n+OK\r\n", TMultiLineBody::Complete, {"A"}, 6},
        TBodyCase{"NothingYet", "", TMultiLineBody::Incomplete},
        TBodyCase{"EndNotYet", "USER\r\n.", TMultiLineBody::Incomplete},
        TBodyCase{"DotThatIsNotTheEnd", "USER\r\n.x\r\n", TMultiLineBody::Incomplete},
        TBodyCase{"MostLines", Lines(MaxMultiLineBodyLines, "A") + ".\r\n",
                  TMultiLineBody::Complete, QList<QByteArray>(MaxMultiLineBodyLines, "A"),
                  MaxMultiLineBodyLines * 3 + 3},
        TBodyCase{"OneLineTooMany", Lines(MaxMultiLineBodyLines + 1, "A") + ".\r\n",
                  TMultiLineBody::TooManyLines},
        TBodyCase{"LongestWithItsEnd", FullLine.repeated(15) + QByteArray(507, 'x') + "\r\n.\r\n",
                  TMultiLineBody::Complete,
                  QList<QByteArray>(15, FullLine.chopped(2)) << QByteArray(507, 'x'), 8192},
        TBodyCase{"EndPastTheLimit", FullLine.repeated(16) + ".\r\n", TMultiLineBody::TooLong},
        TBodyCase{"NoEndWithinTheLimit", FullLine.repeated(16) + "A", TMultiLineBody::TooLong},
        TBodyCase{"LineTooLong", QByteArray(600, 'x'), TMultiLineBody::LineTooLong},
        TBodyCase{"BareLineFeed", "USER\n.\r\n", TMultiLineBody::BadLineEnd},
        TBodyCase{"CarriageReturnInside", "US\rER\r\n.\r\n", TMultiLineBody::BadLineEnd}),
    [](const testing::TestParamInfo<TBodyCase>& info) { return info.param.name; });

TEST(SaslMechanisms, AreTheWordsOfTheSaslLine) {
    // Gives the braced lists below a definite type, QList<QByteArrayView>, to convert to.
    const auto mechanisms = [](const QList<QByteArrayView>& lines) {
        return SaslMechanisms(lines);
    };
    EXPECT_EQ(mechanisms({"TOP", "SASL PLAIN OAUTHBEARER XOAUTH2", "USER"}),
              QStringList({"PLAIN", "OAUTHBEARER", "XOAUTH2"}));
    // The keyword is matched in any case, but the mechanism keeps the spelling the server sent.
    // The doubled and the trailing space must not yield empty names.
    EXPECT_EQ(mechanisms({"sasl  xoauth2 "}), QStringList({"xoauth2"}));
    // SASL has to be the whole first word: neither a longer word that begins with it nor one that
    // ends with it counts.
    EXPECT_EQ(mechanisms({"SASLX OAUTHBEARER", "X-SASL OAUTHBEARER"}), QStringList());
    // A SASL line without mechanisms gives the same empty list as no line at all, so callers
    // cannot tell the two apart.
    EXPECT_EQ(mechanisms({"SASL"}), QStringList());
    EXPECT_EQ(mechanisms({}), QStringList());
}

struct TCountCase {
    const char* name;
    QByteArray text;
    // nullopt stands for a text that is refused. It must stay distinct from 0, which is the valid
    // count of an empty mailbox.
    std::optional<qint32> count;

    friend void PrintTo(const TCountCase& c, std::ostream* stream) { *stream << c.name; }
};

class TStatCount : public testing::TestWithParam<TCountCase> {};

TEST_P(TStatCount, IsReadOrRefused) {
    EXPECT_EQ(ReadStatCount(GetParam().text), GetParam().count);
}

// The count is the run of digits up to the first space or the end, so the size may be missing, as
// in CountAlone. A sign or a leading space is refused, though many number parsers accept them.
// 2147483647 is the largest value a qint32 holds and one more is refused; FarBeyond overflows 64
// bits as well, so a reader that let the value wrap round would be caught.
INSTANTIATE_TEST_SUITE_P(
    Counts, TStatCount,
    testing::Values(
        TCountCase{"CountAndSize", "3 4096", 3}, TCountCase{"Zero", "0 0", 0},
        TCountCase{"CountAlone", "10000", 10000}, TCountCase{"LeadingZeros", "007 1", 7},
        TCountCase{"Largest", "2147483647 0", 2147483647},
        TCountCase{"OneBeyond32Bits", "2147483648 0", std::nullopt},
        TCountCase{"FarBeyond", "99999999999999999999999 0", std::nullopt},
        TCountCase{"Negative", "-1 0", std::nullopt}, TCountCase{"PlusSign", "+3 0", std::nullopt},
        TCountCase{"Garbage", "many 0", std::nullopt},
        TCountCase{"DigitsRunIntoLetters", "3abc 0", std::nullopt},
        TCountCase{"LeadingSpace", " 3 0", std::nullopt}, TCountCase{"Empty", "", std::nullopt}),
    [](const testing::TestParamInfo<TCountCase>& info) { return info.param.name; });

}  // namespace

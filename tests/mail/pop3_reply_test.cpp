// The reply reader: line ends, status indicators and STAT counts, at and past their limits.
#include "mail/pop3_reply.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

// A reply line of exactly length octets, CRLF included.
QByteArray LineOfLength(qsizetype length) {
    return "+OK " + QByteArray(length - 6, 'x') + "\r\n";
}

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
    EXPECT_EQ(reply.text.toByteArray(), GetParam().text);
}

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
    EXPECT_EQ(scan.length, 5);
}

TEST(ScanReplyLine, WaitsForMoreWhileTheLineCanStillEndInTime) {
    EXPECT_EQ(ScanReplyLine("").state, TReplyLineScan::Incomplete);
    EXPECT_EQ(ScanReplyLine("+OK read").state, TReplyLineScan::Incomplete);
    EXPECT_EQ(ScanReplyLine(LineOfLength(512).chopped(1)).state, TReplyLineScan::Incomplete);
    EXPECT_EQ(ScanReplyLine(LineOfLength(512)).length, 512);
}

TEST(ScanReplyLine, GivesUpOnALineThatCannotEndInTime) {
    EXPECT_EQ(ScanReplyLine(QByteArray(512, 'A')).state, TReplyLineScan::TooLong);
    EXPECT_EQ(ScanReplyLine(LineOfLength(513)).state, TReplyLineScan::TooLong);
    EXPECT_EQ(ScanReplyLine(QByteArray(100000, 'A') + "\r\n").state, TReplyLineScan::TooLong);
}

struct TCountCase {
    const char* name;
    QByteArray text;
    std::optional<qint32> count;

    friend void PrintTo(const TCountCase& c, std::ostream* stream) { *stream << c.name; }
};

class TStatCount : public testing::TestWithParam<TCountCase> {};

TEST_P(TStatCount, IsReadOrRefused) {
    EXPECT_EQ(ReadStatCount(GetParam().text), GetParam().count);
}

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

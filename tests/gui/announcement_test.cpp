#include "announcer/announcement.h"
#include "announcer/announcement_rows.h"

#include <gtest/gtest.h>

// A row in a failure message: its lead and its text, the codes as the module takes them.
void PrintTo(const TAnnouncementRow& row, std::ostream* out) {
    *out << '{' << ::testing::PrintToString(row.lead.toStdString()) << ", "
         << ::testing::PrintToString(row.text.toStdString()) << '}';
}

namespace {

struct TAnnouncementCase {
    qint32 count;
    int cells;
    const char* text;
};

void PrintTo(const TAnnouncementCase& c, std::ostream* out) {
    *out << c.count << " on " << c.cells << " cells";
}

class AnnouncementTest : public ::testing::TestWithParam<TAnnouncementCase> {};

TEST_P(AnnouncementTest, FitsTheLineWithoutCuttingTheCount) {
    const TAnnouncementCase& c = GetParam();
    const QByteArray text = AnnouncementText(c.count, c.cells);
    EXPECT_EQ(text, c.text);
    EXPECT_LE(text.size(), c.cells);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, AnnouncementTest,
    ::testing::Values(
        // A 16x1 module's line: the texts of the counts that fit as they always were.
        TAnnouncementCase{0, 16, "NOWE MAILE : 0"}, TAnnouncementCase{12, 16, "NOWE MAILE : 12"},
        TAnnouncementCase{123, 16, "NOWE MAILE : 123"},
        // Then the spaces around the colon go, then the count gives way to nines and a plus.
        TAnnouncementCase{1234, 16, "NOWE MAILE:1234"},
        TAnnouncementCase{12345, 16, "NOWE MAILE:12345"},
        TAnnouncementCase{99999, 16, "NOWE MAILE:99999"},
        TAnnouncementCase{100000, 16, "NOWE MAILE:9999+"},
        TAnnouncementCase{123456, 16, "NOWE MAILE:9999+"},
        TAnnouncementCase{2147483647, 16, "NOWE MAILE:9999+"},
        // Longer lines.
        TAnnouncementCase{3, 20, "NOWE MAILE : 3"},
        TAnnouncementCase{1234567, 20, "NOWE MAILE : 1234567"},
        TAnnouncementCase{123456789, 20, "NOWE MAILE:123456789"},
        TAnnouncementCase{1234567890, 20, "NOWE MAILE:99999999+"},
        TAnnouncementCase{2147483647, 40, "NOWE MAILE : 2147483647"},
        // A line with room for no more than the plus.
        TAnnouncementCase{12, 12, "NOWE MAILE:+"},
        // No check gives a negative count; one would be announced as none.
        TAnnouncementCase{-1, 16, "NOWE MAILE : 0"},
        TAnnouncementCase{-2147483647 - 1, 16, "NOWE MAILE : 0"}));

}  // namespace

namespace {

// The module's rows while a count of 3 is announced, as the module's codes: each row's lead,
// then its text.
struct TRowsCase {
    const char* name;
    const char* module;
    bool details;
    QList<TWatchMessage> newest;
    QList<TAnnouncementRow> rows;
    TCharacterRom rom = TCharacterRom::A00;
};

void PrintTo(const TRowsCase& c, std::ostream* out) {
    *out << c.name;
}

const TWatchMessage Newest{"", "Jan Kowalski", "Spotkanie"};
const TWatchMessage Next{"", "Ala", "Faktura"};
const TAnnouncementRow Count{"", "NOWE MAILE : 3"};
const TAnnouncementRow Blank;
const QString LongSubject = QString(200, 'x');

class AnnouncementRowsTest : public ::testing::TestWithParam<TRowsCase> {};

TEST_P(AnnouncementRowsTest, ShowTheCountThenTheNewestMessages) {
    const TRowsCase& c = GetParam();
    const TModuleGeometry& module = *FindModuleGeometry(c.module);
    EXPECT_EQ(AnnouncementRows(3, c.newest, module, c.details, c.rom), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AnnouncementRowsTest,
    ::testing::Values(
        // One row has room for the count alone, and count_only leaves the other rows blank.
        TRowsCase{"OneRow", "16x1", true, {Newest}, {Count}},
        TRowsCase{"CountOnly", "20x4", false, {Newest, Next}, {Count, Blank, Blank, Blank}},
        // Two rows: the newest's sender and subject on one row, however long.
        TRowsCase{
            "TwoRows", "16x2", true, {Newest, Next}, {Count, {"", "Jan Kowalski: Spotkanie"}}},
        TRowsCase{"LongSubject",
                  "20x2",
                  true,
                  {{"", "Jan", LongSubject}},
                  {Count, {"", "Jan: " + LongSubject.toLatin1()}}},
        // Four rows: the newest's sender, its subject, then the next one on one row.
        TRowsCase{"FourRows",
                  "20x4",
                  true,
                  {Newest, Next},
                  {Count, {"", "Jan Kowalski"}, {"", "Spotkanie"}, {"", "Ala: Faktura"}}},
        TRowsCase{"FourRowsOneMessage",
                  "20x4",
                  true,
                  {Newest},
                  {Count, {"", "Jan Kowalski"}, {"", "Spotkanie"}, Blank}},
        TRowsCase{"NoMessages", "20x4", true, {}, {Count, Blank, Blank, Blank}},
        // Several mailboxes: a message's first row leads with its mailbox's tag and a space,
        // which stay in their cells when the row scrolls; the subject row has no lead.
        TRowsCase{
            "TwoRowsTagged", "16x2", true, {{"PRV", "Jan", "Hej"}}, {Count, {"PRV ", "Jan: Hej"}}},
        TRowsCase{"FourRowsTagged",
                  "20x4",
                  true,
                  {{"PRV", "Jan", "Hej"}, {"FIR", "Ala", "Faktura"}},
                  {Count, {"PRV ", "Jan"}, {"", "Hej"}, {"FIR ", "Ala: Faktura"}}},
        // A missing sender or subject leaves no separator behind, nor stray spaces.
        TRowsCase{"NoSubject", "16x2", true, {{"", " Jan ", ""}}, {Count, {"", "Jan"}}},
        TRowsCase{"NoSender", "16x2", true, {{"", "", "Hej"}}, {Count, {"", "Hej"}}},
        TRowsCase{"Neither", "16x2", true, {{"", "", ""}}, {Count, Blank}},
        TRowsCase{"NoSenderTagged",
                  "20x4",
                  true,
                  {{"PRV", "", "Hej"}, {"FIR", "Ala", ""}},
                  {Count, {"PRV ", ""}, {"", "Hej"}, {"FIR ", "Ala"}}},
        // Polish letters on the custom glyphs (Ł Ń Ś Ą Ć Ż Ę Ó as 0-7), others without their
        // accents, and '?' for what the module cannot show; in the tag as in the text.
        TRowsCase{"ModuleCodes",
                  "16x2",
                  true,
                  {{"", "Paweł Żółć", "Café 😀"}},
                  {Count, {"", QByteArray("Pawe\x00 \x05\x07\x00\x04: Cafe ?", 18)}}},
        TRowsCase{"ModuleCodesTagged",
                  "16x2",
                  true,
                  {{"SŁU", "Ala", "Hej"}},
                  {Count, {QByteArray("S\x00U ", 4), "Ala: Hej"}}},
        // On an A02 module the accented letters keep their accents, in the tag as in the
        // sender and the subject; Polish letters still go on the custom glyphs.
        TRowsCase{"ModuleCodesOnA02",
                  "20x4",
                  true,
                  {{"DÉ", "Jürgen Groß", "Café"}, {"", "Łukasz", "Ñandú"}},
                  {Count,
                   {"D\xC9 ", "J\xFCrgen Gro\xDF"},
                   {"", "Caf\xE9"},
                   {"", QByteArray("\x00ukasz: \xD1"
                                   "and\xFA",
                                   13)}},
                  TCharacterRom::A02}),
    [](const auto& info) { return std::string(info.param.name); });

// The rows as the display component takes them at once: each cut or padded to the columns, a
// lead before its text.
TEST(AnnouncementScreen, JoinsTheRowsLeadsFirst) {
    const QList<TAnnouncementRow> rows{
        {"", "NOWE MAILE : 3"}, {"PRV ", "Jan Kowalski z Krakowa"}, Blank, {"", "Hej"}};
    EXPECT_EQ(AnnouncementScreen(rows, 16),
              "NOWE MAILE : 3  "
              "PRV Jan Kowalski"
              "                "
              "Hej");
    EXPECT_EQ(AnnouncementScreen({Count, Blank}, 16), "NOWE MAILE : 3");
}

// A glyph in a lead needs the glyphs loaded as one in a text does.
TEST(ShowsGlyphs, LooksAtLeadsAndTexts) {
    EXPECT_FALSE(ShowsGlyphs({Count, {"PRV ", "Jan"}, Blank}));
    EXPECT_TRUE(ShowsGlyphs({Count, {QByteArray("S\x00U ", 4), "Jan"}}));
    EXPECT_TRUE(ShowsGlyphs({Count, {"PRV ", QByteArray("Pawe\x00", 5)}}));
}

// What the window asks the check for: as many as the rows show.
TEST(MessagesShown, FollowTheRows) {
    const std::pair<const char*, int> shown[] = {
        {"16x1", 0}, {"16x2", 1}, {"20x2", 1}, {"40x2", 1}, {"20x4", 2}};
    for (const auto& [module, messages] : shown) {
        EXPECT_EQ(MessagesShown(*FindModuleGeometry(module), true), messages) << module;
        EXPECT_EQ(MessagesShown(*FindModuleGeometry(module), false), 0) << module;
    }
}

}  // namespace

#include "gui/announcement.h"

#include <gtest/gtest.h>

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

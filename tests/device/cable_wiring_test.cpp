// The cable's wiring as a user names it: the lists that give a wiring, each refused map named
// by its item, and the list a capture keeps reading back as the same wiring.
#include "device/cable_wiring.h"

#include <gtest/gtest.h>

namespace {

// The cable with RS on bit 2, E on bit 3 and the backlight on bit 1, switched on when high.
const TCableWiring OtherCable({3, 2, 1, 4, 5, 6, 7}, TBacklightActive::High);

// A list and the wiring it must give. The title becomes the last part of the test's name, so gtest
// needs it unique in the suite and made of letters, digits and underscores.
struct TGoodCase {
    const char* title;
    QString list;
    TCableWiring wiring;
};

// gtest finds this overload by the argument's type and prints the title; without it a failure
// would show the struct as raw bytes.
void PrintTo(const TGoodCase& c, std::ostream* out) {
    *out << c.title;
}

// The fixture has the same name as the function that writes a list, and hides it in this
// namespace. That is why the tests call the function as ::CableWiringList.
class CableWiringList : public ::testing::TestWithParam<TGoodCase> {};

TEST_P(CableWiringList, NamesTheWiringAndIsWrittenBackAsTheSame) {
    const TCableWiringRead read = CableWiringFromList(GetParam().list);
    // An assertion and not an expectation, since the next line dereferences the wiring.
    ASSERT_TRUE(read.wiring) << (read.item + " " + read.problem).toStdString();
    EXPECT_EQ(*read.wiring, GetParam().wiring);
    // Compares wirings and not texts: a list in another order or with spaces is written back in
    // the fixed order, so its text differs while its meaning must not.
    const TCableWiringRead again = CableWiringFromList(::CableWiringList(*read.wiring));
    ASSERT_TRUE(again.wiring);
    EXPECT_EQ(*again.wiring, GetParam().wiring);
}

// The numbers of a TCableWiring stand in the order e, rs, backlight, d4, d5, d6, d7. In the last
// case the backlight's 0 equals d4's bit without a clash, as polarity None leaves no backlight
// line to claim it.
INSTANTIATE_TEST_SUITE_P(
    Lists, CableWiringList,
    ::testing::Values(
        TGoodCase{"EmptyIsTheOwnCable", "", DefaultCableWiring()},
        TGoodCase{"OwnCableSpelledOut",
                  "e=0,rs=1,backlight=3,d4=4,d5=5,d6=6,d7=7,backlight_active=low",
                  DefaultCableWiring()},
        TGoodCase{"PolarityLeftOutIsLow", "e=0,rs=1,backlight=3,d4=4,d5=5,d6=6,d7=7",
                  DefaultCableWiring()},
        TGoodCase{"AnyOrderAndSpaces",
                  " backlight_active = high , d7=7,d6=6,d5=5,d4=4,backlight=1,rs=2,e=3",
                  OtherCable},
        TGoodCase{"NoBacklightNeedsNoBit", "e=7,rs=6,d4=0,d5=1,d6=2,d7=3,backlight_active=none",
                  TCableWiring({7, 6, 0, 0, 1, 2, 3}, TBacklightActive::None)}),
    [](const auto& info) { return std::string(info.param.title); });

struct TBadCase {
    const char* title;
    QString list;
    const char* item;
    const char* problem;
};

void PrintTo(const TBadCase& c, std::ostream* out) {
    *out << c.title;
}

class CableWiringRefused : public ::testing::TestWithParam<TBadCase> {};

TEST_P(CableWiringRefused, NamesTheItem) {
    const TCableWiringRead read = CableWiringFromList(GetParam().list);
    EXPECT_FALSE(read.wiring);
    EXPECT_EQ(read.item.toStdString(), GetParam().item);
    // The refused value is kept apart from the problem and joined here only when there is one:
    // d7=8 gives "must be a bit number from 0 to 7 [8]", while a bit used twice has no brackets.
    EXPECT_EQ((read.problem + (read.value.isEmpty() ? "" : " [" + read.value + "]")).toStdString(),
              GetParam().problem);
}

// A clash is blamed on the later item: d5=1 is refused because rs took bit 1 first. The unknown,
// repeated and valueless items stand in lists that also lack lines, so these cases fix that such
// an item is reported ahead of a missing one.
INSTANTIATE_TEST_SUITE_P(
    Lists, CableWiringRefused,
    ::testing::Values(
        TBadCase{"BitTwice", "e=0,rs=1,backlight=3,d4=4,d5=1,d6=6,d7=7", "d5",
                 "uses bit 1, as rs does"},
        TBadCase{"BitOutsideThePort", "e=0,rs=1,backlight=3,d4=4,d5=5,d6=6,d7=8", "d7",
                 "must be a bit number from 0 to 7 [8]"},
        TBadCase{"NegativeBit", "e=-1,rs=1,backlight=3,d4=4,d5=5,d6=6,d7=7", "e",
                 "must be a bit number from 0 to 7 [-1]"},
        TBadCase{"NotANumber", "e=tx,rs=1,backlight=3,d4=4,d5=5,d6=6,d7=7", "e",
                 "must be a bit number from 0 to 7 [tx]"},
        TBadCase{"MissingLine", "e=0,rs=1,backlight=3,d4=4,d5=5,d7=7", "d6",
                 "is missing: the wiring names the bit of each of e, rs, backlight, d4, d5, d6, "
                 "d7"},
        TBadCase{"MissingBacklight", "e=0,rs=1,d4=4,d5=5,d6=6,d7=7,backlight_active=high",
                 "backlight",
                 "is missing: the wiring names the bit of each of e, rs, backlight, d4, d5, d6, "
                 "d7"},
        TBadCase{"BacklightBitWithoutBacklight",
                 "e=0,rs=1,backlight=3,d4=4,d5=5,d6=6,d7=7,backlight_active=none", "backlight",
                 "takes no bit when backlight_active is none: leave it out"},
        TBadCase{"UnknownPolarity", "e=0,rs=1,backlight=3,d4=4,d5=5,d6=6,d7=7,backlight_active=on",
                 "backlight_active", "must be low, high or none [on]"},
        TBadCase{"UnknownItem", "e=0,rw=2", "rw",
                 "is not an item of a wiring: e, rs, backlight, d4, d5, d6, d7, backlight_active "
                 "are"},
        TBadCase{"ItemTwice", "e=0,e=0", "e", "is given twice"},
        TBadCase{"ItemWithoutValue", "e=0,rs", "rs", "needs its value after \"=\""}),
    [](const auto& info) { return std::string(info.param.title); });

// The lines' masks follow the bits: the encoder and the emulated module know a cable by them.
TEST(CableWiring, LinesAndPolarityFollowTheBits) {
    const TCableWiring own = DefaultCableWiring();
    // Each mask is 1 shifted by the line's bit: e on bit 0 gives 0x01, rs on bit 1 gives 0x02. The
    // backlight on bit 3 is active low, so lit is 0x00 and dark is 0x08.
    EXPECT_EQ(own.enableLine(), 0x01);
    EXPECT_EQ(own.registerSelectLine(), 0x02);
    EXPECT_EQ(own.backlightLevel(true), 0x00);
    EXPECT_EQ(own.backlightLevel(false), 0x08);
    EXPECT_EQ(own.dataLines(), 0xF0);

    EXPECT_EQ(OtherCable.enableLine(), 0x08);
    EXPECT_EQ(OtherCable.registerSelectLine(), 0x04);
    EXPECT_EQ(OtherCable.backlightLevel(true), 0x02);
    EXPECT_EQ(OtherCable.backlightLevel(false), 0x00);

    // D7..D4 reversed onto bits 0-3: a nibble's bit 3 (D7) lands on bit 0.
    const TCableWiring reversed({7, 6, 0, 3, 2, 1, 0}, TBacklightActive::None);
    // The mask of the data lines is the same in any order; only onDataLines shows the reversal.
    // 0x6 sets D6 and D5, which go to bits 1 and 2 and so give 0x06 again.
    EXPECT_EQ(reversed.dataLines(), 0x0F);
    EXPECT_EQ(reversed.onDataLines(0x8), 0x01);
    EXPECT_EQ(reversed.onDataLines(0x1), 0x08);
    EXPECT_EQ(reversed.onDataLines(0x6), 0x06);
    // Without a backlight both mask and level are 0, even for "on", so bit 0, which D7 uses here,
    // is not disturbed.
    EXPECT_EQ(reversed.backlightLine(), 0x00);
    EXPECT_EQ(reversed.backlightLevel(true), 0x00);
}

TEST(CableWiring, ListOfTheOwnCableIsSpelledOut) {
    EXPECT_EQ(::CableWiringList(DefaultCableWiring()).toStdString(),
              "e=0,rs=1,backlight=3,d4=4,d5=5,d6=6,d7=7,backlight_active=low");
    // The 5 given for the backlight is left out of the list, because a list with
    // backlight_active=none that names a backlight bit is refused on reading.
    EXPECT_EQ(::CableWiringList(TCableWiring({7, 6, 5, 0, 1, 2, 3}, TBacklightActive::None))
                  .toStdString(),
              "e=7,rs=6,d4=0,d5=1,d6=2,d7=3,backlight_active=none");
}

}  // namespace

// The marquee on a 20x4 module's layout, judged by the streams each step writes.
#include "announcer/marquee.h"

#include "display/FtBbLcd.h"
#include "display/bitbang_encoder.h"
#include "support/controller_bytes.h"
#include "support/recording_backend.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

namespace {

constexpr int Columns = 20;

// What one step wrote: each stream's row address and cells.
struct TRowWrite {
    std::uint8_t setAddress;
    QByteArray cells;
    bool operator==(const TRowWrite&) const = default;
};

void PrintTo(const TRowWrite& write, std::ostream* out) {
    *out << std::hex << int(write.setAddress) << " \"" << write.cells.toStdString() << '"';
}

class MarqueeTest : public ::testing::Test {
  protected:
    MarqueeTest() {
        // The marquee's timer needs an event dispatcher, though the steps are called here.
        static int argc = 1;
        static char name[] = "marquee_test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
        lcd.SetDeviceDescription("usb_lcd_driver");
        lcd.SetLineLength(Columns);
        lcd.SetDoubleLine(true);
        lcd.SetLinesNum(4);
        lcd.SetActive(true);
    }

    // Runs one step; what it wrote, each stream read as the controller takes it. A stream
    // that is anything but one row's address and its cells fails the test.
    std::vector<TRowWrite> step() {
        chip.calls.clear();
        marquee.Step();
        std::vector<TRowWrite> writes;
        for (const QByteArray& stream : chip.writes()) {
            const std::vector<TControllerByte> sent = ControllerBytes(stream);
            EXPECT_FALSE(sent.empty());
            if (sent.empty()) continue;
            EXPECT_FALSE(sent[0].data);
            EXPECT_TRUE(sent[0].value & bitbang::hd44780::SetDDRamAddress)
                << "instruction " << int(sent[0].value);
            TRowWrite write{sent[0].value, {}};
            for (std::size_t i = 1; i < sent.size(); ++i) {
                EXPECT_TRUE(sent[i].data) << "a second instruction in one row's stream";
                write.cells += static_cast<char>(sent[i].value);
            }
            writes.push_back(write);
        }
        return writes;
    }

    TRecordingBackend chip;
    TInstalledBackend installed{chip};
    TFtLcd lcd{nullptr};
    TMarquee marquee{lcd, nullptr};
};

const QByteArray Sender = "Jan Kowalski z Krakowa";              // two cells too long
const QByteArray Subject = "Zaproszenie na spotkanie w piatek";  // 13 too long
const TAnnouncementRow Count{"", "NOWE MAILE : 3"};

TEST_F(MarqueeTest, EachLongRowMovesOnAfterThePauseHoldsItsEndThenShowsItsStart) {
    ASSERT_TRUE(marquee.Start({Count, {"", Sender}, {"", "short"}, {"", Subject}}));
    EXPECT_TRUE(marquee.Running());
    for (int i = 0; i < TMarquee::StartPauseSteps; ++i) EXPECT_TRUE(step().empty()) << i;

    // Row 2 (at 0x40) and row 4 (at 0x54) move a cell a step; rows 1 and 3 are never written.
    const std::uint8_t row2 = 0x80 | 0x40, row4 = 0x80 | 0x54;
    EXPECT_EQ(step(), (std::vector<TRowWrite>{{row2, Sender.mid(1, Columns)},
                                              {row4, Subject.mid(1, Columns)}}));
    EXPECT_EQ(step(), (std::vector<TRowWrite>{{row2, Sender.mid(2, Columns)},
                                              {row4, Subject.mid(2, Columns)}}));
    // The sender's end shows: it holds while the subject goes on.
    for (int i = 0; i < TMarquee::EndPauseSteps; ++i) {
        EXPECT_EQ(step(), (std::vector<TRowWrite>{{row4, Subject.mid(3 + i, Columns)}}));
    }
    EXPECT_EQ(step(), (std::vector<TRowWrite>{{row2, Sender.left(Columns)},
                                              {row4, Subject.mid(6, Columns)}}));
    // The subject reaches its end and comes back to its start past its own pause.
    std::vector<TRowWrite> subjectWrites;
    for (int i = 0; i < 40; ++i) {
        for (const TRowWrite& write : step()) {
            if (write.setAddress == row4) subjectWrites.push_back(write);
        }
    }
    ASSERT_GE(subjectWrites.size(), 8u);
    EXPECT_EQ(subjectWrites[6].cells, Subject.right(Columns));
    EXPECT_EQ(subjectWrites[7].cells, Subject.left(Columns));
    EXPECT_EQ(lcd.Text().size(), 4 * Columns);
}

// A tagged row: the tag and its space hold the first cells through the whole loop, while the
// sender (six cells too long beside them) moves in the cells after them at the same pace.
TEST_F(MarqueeTest, ALeadKeepsItsCellsWhileTheTextMovesBesideIt) {
    const QByteArray lead = "PRV ";
    const int textCells = Columns - static_cast<int>(lead.size());
    ASSERT_TRUE(marquee.Start({Count, {lead, Sender}}));
    for (int i = 0; i < TMarquee::StartPauseSteps; ++i) EXPECT_TRUE(step().empty()) << i;

    const std::uint8_t row2 = 0x80 | 0x40;
    for (const int offset : {1, 2, 3, 4, 5, 6}) {
        EXPECT_EQ(step(), (std::vector<TRowWrite>{{row2, lead + Sender.mid(offset, textCells)}}))
            << offset;
    }
    for (int i = 0; i < TMarquee::EndPauseSteps; ++i) EXPECT_TRUE(step().empty()) << i;
    EXPECT_EQ(step(), (std::vector<TRowWrite>{{row2, lead + Sender.left(textCells)}}));
    for (int i = 0; i < TMarquee::StartPauseSteps; ++i) EXPECT_TRUE(step().empty()) << i;
    EXPECT_EQ(step(), (std::vector<TRowWrite>{{row2, lead + Sender.mid(1, textCells)}}));
}

TEST_F(MarqueeTest, RowsThatFitDoNotRunIt) {
    // The last row fills the columns with its lead and text together.
    EXPECT_FALSE(marquee.Start(
        {Count, {"", QByteArray(Columns, 'x')}, {}, {"PRV ", QByteArray(Columns - 4, 'x')}}));
    EXPECT_FALSE(marquee.Running());
    for (int i = 0; i < TMarquee::StartPauseSteps + 2; ++i) EXPECT_TRUE(step().empty());
}

// Stopped midway, the rows that moved show their start again; one still at its start is left.
TEST_F(MarqueeTest, StoppedRowsShowTheirStartAgain) {
    ASSERT_TRUE(marquee.Start({Count, {"PRV ", Sender}, {}, {"", Subject}}));
    for (int i = 0; i <= TMarquee::StartPauseSteps; ++i) step();
    chip.calls.clear();
    marquee.Stop();
    const std::uint8_t row2 = 0x80 | 0x40, row4 = 0x80 | 0x54;
    std::vector<TRowWrite> writes;
    for (const QByteArray& stream : chip.writes()) {
        const std::vector<TControllerByte> sent = ControllerBytes(stream);
        TRowWrite write{sent.at(0).value, {}};
        for (std::size_t i = 1; i < sent.size(); ++i)
            write.cells += static_cast<char>(sent[i].value);
        writes.push_back(write);
    }
    EXPECT_EQ(writes, (std::vector<TRowWrite>{{row2, "PRV " + Sender.left(Columns - 4)},
                                              {row4, Subject.left(Columns)}}));

    ASSERT_TRUE(marquee.Start({Count, {"", Sender}}));
    chip.calls.clear();
    marquee.Stop();
    EXPECT_TRUE(chip.writes().empty());
}

TEST_F(MarqueeTest, EndsWhenStoppedOrWhenTheDeviceIsClosed) {
    ASSERT_TRUE(marquee.Start({{}, {"", Sender}}));
    marquee.Stop();
    EXPECT_FALSE(marquee.Running());
    for (int i = 0; i < TMarquee::StartPauseSteps + 2; ++i) EXPECT_TRUE(step().empty());

    ASSERT_TRUE(marquee.Start({{}, {"", Sender}}));
    lcd.SetActive(false);
    chip.calls.clear();
    marquee.Step();
    EXPECT_FALSE(marquee.Running());
    EXPECT_TRUE(chip.calls.empty());
}

}  // namespace

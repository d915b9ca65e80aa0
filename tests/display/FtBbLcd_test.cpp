/*
 * Drives TFtLcd through its setters and checks what reaches a recording backend that stands in for
 * the chip. SetActive(true) opens the device, sets the rate and the bit-bang mode, then writes an
 * idle fill, the initialisation and the welcome text. Later setters write only while the component
 * is active and no write has failed since the open. Streams are checked as raw port bytes and also
 * decoded into the bytes the display would receive. Failures arrive as signals: DeviceInaccessible
 * for a failed open, WriteFailed for a failed write.
 */
#include "display/FtBbLcd.h"
#include "display/bitbang_encoder.h"
#include "support/controller_bytes.h"
#include "support/recording_backend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPointer>

namespace {

using ::testing::ElementsAre;

// Members are built in the order below and destroyed in reverse, so the backend is installed
// before lcd exists and is still there while lcd is destroyed. The constructor turns on the
// double-line layout and LineLength keeps its default of 8, which is why the text streams of these
// tests hold 16 cells unless a test sets another layout.
class FtLcdTest : public ::testing::Test {
  protected:
    FtLcdTest() {
        lcd.SetDeviceDescription("usb_lcd_driver");
        lcd.SetDoubleLine(true);
        QObject::connect(&lcd, &TFtLcd::DeviceInaccessible,
                         [this](const TFtFailure& failure) { notices.push_back(failure); });
    }

    TRecordingBackend chip;
    TInstalledBackend installed{chip};
    TFtLcd lcd{nullptr};
    std::vector<TFtFailure> notices;
};

TEST_F(FtLcdTest, OpenPreparesTheChipThenShowsTheWelcomeText) {
    lcd.SetActive(true);

    ASSERT_TRUE(lcd.Active());
    EXPECT_EQ(lcd.Handle(), TRecordingBackend::OpenHandle);
    EXPECT_EQ(chip.ops(),
              (std::vector<std::string>{"open", "baud", "bitmode", "write", "write", "write"}));
    EXPECT_EQ(chip.calls[0].data, "usb_lcd_driver");
    EXPECT_EQ(chip.calls[1].value, 62500u);
    EXPECT_EQ(chip.calls[2].value, 0xFFu);
    const std::vector<QByteArray> writes = chip.writes();
    // The idle fill is 64 copies of the initial image 0xFA: data lines and RS high, strobe low,
    // and the backlight line high, which means off because it is active low.
    EXPECT_EQ(writes[0], QByteArray(64, '\xFA'));
    // One byte that drops RS, then six instructions of 46 port bytes: 1 + 6 x 46 = 277.
    EXPECT_EQ(writes[1].size(), 277);
    // Two lines, each with two mode bytes, one address and eight cells: 2 x (2 + 46 x 9) = 832.
    EXPECT_EQ(writes[2].size(), 832);
    EXPECT_EQ(DataBytes(writes[2]), TFtLcd::WelcomeText);
    EXPECT_EQ(lcd.Text(), TFtLcd::WelcomeText);
    EXPECT_TRUE(notices.empty());
}

TEST_F(FtLcdTest, OpenWhileActiveAndCloseWhileInactiveDoNothing) {
    lcd.SetActive(false);
    EXPECT_TRUE(chip.calls.empty());

    lcd.SetActive(true);
    // Counting from here shows that the second open adds no call and that the two closes add one
    // between them.
    const std::size_t afterOpen = chip.calls.size();
    lcd.SetActive(true);
    EXPECT_EQ(chip.calls.size(), afterOpen);

    lcd.SetActive(false);
    lcd.SetActive(false);
    EXPECT_EQ(chip.ops().back(), "close");
    EXPECT_EQ(chip.calls.size(), afterOpen + 1);
    EXPECT_EQ(chip.calls.back().handle, TRecordingBackend::OpenHandle);
    EXPECT_FALSE(lcd.Active());
    EXPECT_EQ(lcd.Handle(), NoDevice);
}

// A failed open leaves the component inactive, so the second SetActive(true) is a new attempt with
// its own notice and not a repeat that is ignored.
TEST_F(FtLcdTest, UnreachableDeviceIsReportedAtEveryAttempt) {
    chip.deviceAttached = false;
    lcd.SetActive(true);
    lcd.SetActive(true);

    EXPECT_THAT(notices, ElementsAre(TRecordingBackend::NotFound, TRecordingBackend::NotFound));
    EXPECT_FALSE(lcd.Active());
    EXPECT_EQ(lcd.Handle(), NoDevice);
    EXPECT_EQ(chip.ops(), (std::vector<std::string>{"open", "open"}));

    // With no device open the setters must stay off the chip, so the log keeps its two opens.
    lcd.SetText("ABC");
    lcd.WriteCGRam("\x1F");
    lcd.SetBacklight(true);
    EXPECT_EQ(chip.ops().size(), 2u);
}

TEST_F(FtLcdTest, EmptyNamesAreReplacedAndKept) {
    chip.deviceAttached = false;
    lcd.SetDeviceDescription("");
    lcd.SetActive(true);
    EXPECT_EQ(chip.calls.back().data, "???");
    EXPECT_EQ(chip.calls.back().by, OpenByDescription);
    EXPECT_EQ(lcd.DeviceDescription(), "???");

    lcd.SetDeviceOpenBy(TFtLcd::OpenBySerialNumber);
    lcd.SetActive(true);
    EXPECT_EQ(chip.calls.back().data, "???");
    EXPECT_EQ(chip.calls.back().by, OpenBySerialNumber);
    EXPECT_EQ(lcd.DeviceSerialNumber(), "???");
}

TEST_F(FtLcdTest, OpensBySerialNumberWhenAsked) {
    lcd.SetDeviceOpenBy(TFtLcd::OpenBySerialNumber);
    lcd.SetDeviceSerialNumber("A6008isP");
    lcd.SetActive(true);
    EXPECT_EQ(chip.calls[0].by, OpenBySerialNumber);
    EXPECT_EQ(chip.calls[0].data, "A6008isP");
}

// One candidate for a setter. When accepted is false the setter must keep the value it had before.
struct TValueCase {
    qint32 value;
    bool accepted;
};

// GoogleTest finds this through the namespace of its argument, so it has to stay in the same
// namespace as the type. Without it a failing case would be printed as raw bytes.
void PrintTo(const TValueCase& c, std::ostream* out) {
    *out << c.value << (c.accepted ? " accepted" : " ignored");
}

class LineLengthTest : public ::testing::TestWithParam<TValueCase> {};

TEST_P(LineLengthTest, AcceptsOnlyTheModuleWidths) {
    TFtLcd lcd(nullptr);
    // A known starting value for the ignored cases to fall back to. It checks 16 itself as well:
    // the default is 8, so if 16 were refused the ignored cases would read 8.
    lcd.SetLineLength(16);
    lcd.SetLineLength(GetParam().value);
    EXPECT_EQ(lcd.LineLength(), GetParam().accepted ? GetParam().value : 16);
}

INSTANTIATE_TEST_SUITE_P(Values, LineLengthTest,
                         ::testing::Values(TValueCase{8, true}, TValueCase{20, true},
                                           TValueCase{24, true}, TValueCase{32, true},
                                           TValueCase{40, true}, TValueCase{9, false},
                                           TValueCase{41, false}, TValueCase{0, false},
                                           TValueCase{-8, false}));

class LinesNumTest : public ::testing::TestWithParam<TValueCase> {};

TEST_P(LinesNumTest, AcceptsOneTwoOrFour) {
    TFtLcd lcd(nullptr);
    // Starting from 2 and not from the default of 1 makes the case of 1 a real change.
    lcd.SetLinesNum(2);
    lcd.SetLinesNum(GetParam().value);
    EXPECT_EQ(lcd.LinesNum(), GetParam().accepted ? GetParam().value : 2);
}

INSTANTIATE_TEST_SUITE_P(Values, LinesNumTest,
                         ::testing::Values(TValueCase{1, true}, TValueCase{4, true},
                                           TValueCase{3, false}, TValueCase{0, false},
                                           TValueCase{-1, false}));

TEST_F(FtLcdTest, TextGlyphsAndBacklightAreWrittenWhileActive) {
    lcd.SetActive(true);
    // Drops the calls made by the open, so that index 0 below is the stream of SetText.
    chip.calls.clear();

    lcd.SetText("ABC");
    lcd.WriteCGRam("\x1F\x11");
    lcd.SetBacklight(true);
    // The repeat changes nothing and must send nothing: three writes are expected, not four.
    lcd.SetBacklight(true);

    const std::vector<QByteArray> writes = chip.writes();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(DataBytes(writes[0]), "ABC" + QByteArray(13, ' '));
    // The two rows given are filled up with zeros to the 64 bytes of the glyph memory.
    EXPECT_EQ(DataBytes(writes[1]), "\x1F\x11" + QByteArray(62, 0));
    EXPECT_EQ(writes[2].toHex(), "02");  // last glyph row 0 on the lines, RS high, backlight on
}

// The text stream of each layout: the set-address instructions that start its lines, and
// its cells in reading order.
struct TLayoutCase {
    const char* name;
    qint32 linesNum;
    qint32 lineLength;
    bool doubleLine;
    std::vector<std::uint8_t> setAddresses;
};

void PrintTo(const TLayoutCase& c, std::ostream* out) {
    *out << c.name;
}

class FtLcdLayout : public FtLcdTest, public ::testing::WithParamInterface<TLayoutCase> {};

TEST_P(FtLcdLayout, WritesEveryLineOfTheLayout) {
    const TLayoutCase& c = GetParam();
    lcd.SetLinesNum(c.linesNum);
    lcd.SetLineLength(c.lineLength);
    lcd.SetDoubleLine(c.doubleLine);
    // The layout is complete before the open, and clearing the log afterwards removes the welcome
    // text written in it.
    lcd.SetActive(true);
    chip.calls.clear();
    QByteArray text;
    // The codes run from '!' to 'z' and repeat after 90, so the 80 cells of the largest layout all
    // differ and a swapped cell would show. With 100 characters the text is also longer than any
    // layout here, so the cut at the last cell is tested too.
    for (int i = 0; i < 100; ++i) text += static_cast<char>('!' + i % 90);

    lcd.SetText(text);
    const QByteArray stream = chip.writes().at(0);
    const auto cells = static_cast<qsizetype>(c.setAddresses.size()) * c.lineLength;
    // Two mode bytes for each line, and 46 port bytes for each cell and each address. For 20x4
    // that is 2 x 4 + 46 x (80 + 4) = 3872.
    EXPECT_EQ(stream.size(),
              2 * std::ssize(c.setAddresses) + 46 * (cells + std::ssize(c.setAddresses)));
    EXPECT_EQ(DataBytes(stream), text.left(cells));
    std::vector<std::uint8_t> setAddresses;
    // Collects every instruction in the stream, not just the addresses, so an extra instruction of
    // another kind would fail the comparison too.
    for (const TControllerByte& sent : ControllerBytes(stream)) {
        if (!sent.data) setAddresses.push_back(sent.value);
    }
    EXPECT_EQ(setAddresses, c.setAddresses);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, FtLcdLayout,
    ::testing::Values(
        // A 16x1 module's two halves, with LinesNum as the window leaves it and at 2.
        TLayoutCase{"SixteenByOne", 1, 8, true, {0x80, 0xC0}},
        TLayoutCase{"TwoLinesOfEight", 2, 8, true, {0x80, 0xC0}},
        TLayoutCase{"SixteenByTwo", 2, 16, true, {0x80, 0xC0}},
        TLayoutCase{"TwentyByFour", 4, 20, true, {0x80, 0xC0, 0x94, 0xD4}},
        // LinesNum widens the double-line layout only.
        TLayoutCase{"SingleLineWithFourLines", 4, 20, false, {0x80}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FtLcdTest, WhileClosedTextIsRememberedAndGlyphsForgotten) {
    lcd.SetText("EARLIER");
    lcd.WriteCGRam("\x1F");
    EXPECT_TRUE(chip.calls.empty());
    EXPECT_EQ(lcd.Text(), "EARLIER");

    lcd.SetActive(true);
    // The welcome text replaces the remembered text on the display and in Text(). The count of
    // three writes shows that the glyph row was not kept for the open, since that would need a
    // fourth.
    EXPECT_EQ(DataBytes(chip.writes().back()), TFtLcd::WelcomeText);
    EXPECT_EQ(chip.writes().size(), 3u);
    EXPECT_EQ(lcd.Text(), TFtLcd::WelcomeText);
}

TEST_F(FtLcdTest, BacklightSetWhileClosedReachesTheLinesWithTheIdleFill) {
    lcd.SetBacklight(true);
    EXPECT_TRUE(chip.calls.empty());
    EXPECT_TRUE(lcd.Backlight());

    lcd.SetActive(true);
    const std::vector<QByteArray> writes = chip.writes();
    EXPECT_EQ(writes[0], QByteArray(64, '\xF2'));
    for (const QByteArray& stream : writes) {
        for (const char c : stream) ASSERT_FALSE(static_cast<std::uint8_t>(c) & 0x08);
    }
}

TEST_F(FtLcdTest, ReopeningRepeatsThePortImageTheLastStreamLeft) {
    lcd.SetActive(true);
    lcd.SetBacklight(true);
    lcd.SetText("Z");  // last cell is a space: 0x20, low nibble 0 on the data lines
    lcd.SetActive(false);
    chip.calls.clear();

    lcd.SetActive(true);
    // Closing does not reset the port image, so the new idle fill holds the lines where they were
    // and does not jump back to 0xFA.
    EXPECT_EQ(chip.writes()[0], QByteArray(64, '\x02'));  // RS high, backlight on, nibble 0
}

// A cable is set while closed, for the next open, and starts from its own first image; while
// open the module is driven by the cable it was opened on.
TEST_F(FtLcdTest, WiringIsTakenWhileClosedForTheNextOpen) {
    const TCableWiring other({3, 2, 1, 4, 5, 6, 7}, TBacklightActive::High);
    lcd.SetBacklight(true);
    lcd.SetWiring(other);
    lcd.SetActive(true);
    EXPECT_EQ(chip.writes()[0], QByteArray(64, '\xF6'));  // data, RS and the backlight high

    lcd.SetWiring(DefaultCableWiring());
    EXPECT_EQ(lcd.Wiring(), other);
    chip.calls.clear();
    lcd.SetText("Z");
    const QByteArray text = chip.writes()[0];
    // On this cable 0x02 is the backlight, which is high throughout. On the default cable it is
    // RS, which drops for each address, so the loop would fail if the wiring set while open had
    // been taken.
    for (const char c : text) ASSERT_TRUE(static_cast<std::uint8_t>(c) & 0x02);
}

TEST_F(FtLcdTest, FailedWriteIsFlaggedAndTheRestWaitForTheNextOpen) {
    std::vector<TFtFailure> failures;
    QObject::connect(&lcd, &TFtLcd::WriteFailed,
                     [&failures](const TFtFailure& failure) { failures.push_back(failure); });
    chip.failWrites = true;
    lcd.SetActive(true);

    // A failed write does not close the device: the component stays active with its error flag
    // set.
    EXPECT_TRUE(lcd.Active());
    EXPECT_TRUE(lcd.WriteError());
    EXPECT_THAT(failures, ElementsAre(TRecordingBackend::WriteTimedOut));
    // The idle fill failed: the initialisation and the welcome text do not follow it into a
    // dead device, and nothing is retried.
    EXPECT_EQ(chip.writes().size(), 1u);

    // The backend works again from here on, so the silence that follows comes from the component
    // and not from the chip.
    chip.failWrites = false;
    lcd.SetText("OK");
    lcd.SetBacklight(true);
    EXPECT_EQ(chip.writes().size(), 1u);
    EXPECT_TRUE(lcd.WriteError());  // the last write attempted failed
    EXPECT_EQ(lcd.Text(), "OK");    // remembered all the same

    // The close is needed first, because SetActive(true) on an active component does nothing and
    // would leave the error standing.
    lcd.SetActive(false);
    lcd.SetActive(true);  // a fresh open writes again
    EXPECT_FALSE(lcd.WriteError());
    // The failed idle fill plus the three writes of the new open.
    EXPECT_EQ(chip.writes().size(), 4u);
    EXPECT_EQ(failures.size(), 1u);
}

// A chip that takes the open but refuses the rate or the mode would drive nothing: the open
// fails, the device is closed again and nothing else of the preparation runs.
struct TRefusalCase {
    const char* title;
    // True makes the chip refuse the rate, false the bit-bang mode.
    bool baud;
    TFtFailure failure;
    // The complete log expected, ending with the close that releases the device.
    std::vector<std::string> ops;
};

void PrintTo(const TRefusalCase& test, std::ostream* out) {
    *out << test.title;
}

class FtLcdRefusal : public FtLcdTest, public ::testing::WithParamInterface<TRefusalCase> {};

// The conditional selects which of the two flags is set, so one step is refused in each case. The
// rate comes before the mode, so after a refused rate no "bitmode" may appear in the log.
TEST_P(FtLcdRefusal, FailsTheOpen) {
    (GetParam().baud ? chip.failBaud : chip.failBitMode) = true;
    lcd.SetActive(true);

    EXPECT_FALSE(lcd.Active());
    EXPECT_EQ(lcd.Handle(), NoDevice);
    EXPECT_THAT(notices, ElementsAre(GetParam().failure));
    EXPECT_EQ(chip.ops(), GetParam().ops);
    // The close must use the handle the chip gave out, although the component itself already
    // reports NoDevice.
    EXPECT_EQ(chip.calls.back().handle, TRecordingBackend::OpenHandle);
    EXPECT_EQ(lcd.Text(), "");  // no welcome text either

    lcd.SetText("ABC");
    lcd.SetActive(false);  // already closed: nothing to do
    EXPECT_EQ(chip.ops(), GetParam().ops);
}

INSTANTIATE_TEST_SUITE_P(Requests, FtLcdRefusal,
                         ::testing::Values(TRefusalCase{"BaudRate",
                                                        true,
                                                        TRecordingBackend::BaudRefused,
                                                        {"open", "baud", "close"}},
                                           TRefusalCase{"BitBangMode",
                                                        false,
                                                        TRecordingBackend::BitModeRefused,
                                                        {"open", "baud", "bitmode", "close"}}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST(FtLcdComponent, PublishesItsPropertiesInOrderAndIsFreedByItsOwner) {
    auto* owner = new QObject;
    // QPointer turns null when its object is destroyed, so the last check can see the deletion
    // without touching freed memory.
    QPointer<TFtLcd> lcd = new TFtLcd(owner);
    const QMetaObject* meta = lcd->metaObject();
    std::vector<std::string> names;
    // Starting at propertyOffset leaves out the properties inherited from QObject, such as
    // objectName.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        names.push_back(meta->property(i).name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"DeviceDescription", "DeviceSerialNumber",
                                               "DeviceOpenBy", "LinesNum", "LineLength",
                                               "DoubleLine", "Active", "Handle"}));
    const QMetaEnum openBy = QMetaEnum::fromType<TFtLcd::TDeviceOpenBy>();
    EXPECT_EQ(openBy.keyToValue("OpenByDescription"), 0);
    EXPECT_EQ(openBy.keyToValue("OpenBySerialNumber"), 1);
    // Streamed by its names, as a property of the component's own enum would be.
    EXPECT_TRUE(meta->property(meta->indexOfProperty("DeviceOpenBy")).isEnumType());
    EXPECT_TRUE(lcd->setProperty("DeviceOpenBy", "OpenBySerialNumber"));
    EXPECT_EQ(lcd->DeviceOpenBy(), TFtLcd::OpenBySerialNumber);

    // setProperty returns true because 41 converts to the property's type and the setter is
    // called; it is the setter that then ignores the value, so the default of 8 remains.
    EXPECT_TRUE(lcd->setProperty("LineLength", 41));
    EXPECT_EQ(lcd->LineLength(), 8);  // ignored through the property too
    EXPECT_EQ(lcd->property("LinesNum").toInt(), 1);
    EXPECT_FALSE(lcd->property("DoubleLine").toBool());

    delete owner;
    EXPECT_TRUE(lcd.isNull());
}

}  // namespace

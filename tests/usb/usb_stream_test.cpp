// What crosses the cable when the display component drives the chip through libftdi1: the
// bit-bang clock it programs and its port-byte streams, each whole in one transfer.
#include "display/bitbang_encoder.h"
#include "display/glyph_table.h"
#include "usb_fixture.h"

namespace {

using UsbStreams = UsbFixture;

constexpr char Text[] = "NAPIS TESTOWY";

TEST_F(UsbStreams, OpeningSetsTheClockForThe62500BaudRateThenBitBangMode) {
    lcd.SetActive(true);
    ASSERT_TRUE(lcd.Active());

    // 3 MHz / 62500; asked after bit-bang mode, libftdi would send a quarter of it (12).
    EXPECT_EQ(device.chip().divisor(), 48.0);
    EXPECT_EQ(device.chip().baudRate(), 62500.0);
    EXPECT_EQ(device.chip().bitMode(), TFt232rControl::AsyncBitBangMode);
    EXPECT_EQ(device.chip().directionMask(), TFtLcd::AllLinesOutput);
}

TEST_F(UsbStreams, EachStreamCrossesWholeInOneTransfer) {
    lcd.SetActive(true);
    lcd.SetText(Text);
    lcd.WriteCGRam(GlyphTable());
    lcd.SetBacklight(true);

    std::uint8_t port = bitbang::InitialPortImage(DefaultCableWiring());
    const std::vector<QByteArray> streams = {
        bitbang::IdleFill(port),
        bitbang::InitStream(DefaultCableWiring(), port),
        bitbang::TextStream(DefaultCableWiring(), port, TFtLcd::WelcomeText, LineLength, true),
        bitbang::TextStream(DefaultCableWiring(), port, Text, LineLength, true),
        bitbang::GlyphStream(DefaultCableWiring(), port, GlyphTable()),
        QByteArray(1, static_cast<char>(bitbang::BacklightByte(DefaultCableWiring(), port, true))),
    };
    const std::vector<QByteArray> transfers = device.chip().bulkOutTransfers();
    ASSERT_EQ(transfers.size(), streams.size());
    for (std::size_t i = 0; i < streams.size(); ++i) {
        EXPECT_EQ(transfers[i].toHex(), streams[i].toHex()) << "stream " << i;
    }
    EXPECT_TRUE(writeFailures.empty());
}

}  // namespace

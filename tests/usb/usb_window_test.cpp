// The window on the real USB path as most users have it: a factory-fresh FT232R, still named
// "FT232R USB UART", with a 20x4 module on its pins, chosen as the options or the settings
// choose them; typed Polish text and the mail watch's announcement reach the module.
#include "display/glyph_table.h"
#include "gui/u_main.h"
#include "gui/window_lookup/no_window_lookup.h"
#include "support/account_mail_watch_maker.h"
#include "support/announcer_access.h"
#include "support/type_text.h"
#include "usb_fixture.h"

#include <QApplication>
#include <QTest>

namespace {

// The window with the watch's last count in reach.
class TDeskForm : public TM_form, public TAnnouncerAccess {
  public:
    explicit TDeskForm(const TDisplaySetup& setup)
        : TM_form(std::make_unique<TNoWindowLookup>(), MakeAccountMailWatch, setup),
          TAnnouncerAccess(Announcer()) {}
};

QByteArray Row(const TModuleView& view, int row) {
    const auto* cells = reinterpret_cast<const char*>(view.cells.data());
    return QByteArray(cells + qsizetype(row) * view.columns, view.columns);
}

class UsbWindow : public UsbFixture {
  protected:
    UsbWindow() : desk(bus.plugIn(FactoryFresh(), TFt232Port::DefaultClockFactor, "20x4")) {}

    static ft232r::TIdentity FactoryFresh() {
        ft232r::TIdentity identity;
        identity.description = "FT232R USB UART";
        identity.serialNumber = "A50285BI";
        return identity;
    }

    int argc = 1;
    char name[16] = "usb_window_test";
    char* argv[2] = {name, nullptr};
    QApplication application{argc, argv};
    TEmulatedUsbDevice& desk;
};

TEST_F(UsbWindow, AFactoryFreshChipWithA20x4ShowsTypedPolishTextAndTheAnnouncementOnRowOne) {
    TDeskForm form({TFtLcd::OpenByDescription, "FT232R USB UART", "20x4"});
    QTest::mouseClick(form.BT_open, Qt::LeftButton);
    ASSERT_TRUE(form.Lcd().Active()) << "the chip was not opened";
    form.ED_line->clear();
    TypeText(form.ED_line, "Zażółć gęślą jaźń   25°C äöü");
    QTest::keyClick(form.ED_line, Qt::Key_Return);

    TModuleView view = desk.chip().view();
    EXPECT_EQ(Row(view, 0), QByteArray("Za\x05\x07\x00\x04 g\x06\x02l\x03 ja\x05\x01   ", 20));
    EXPECT_EQ(Row(view, 1), QByteArray("25\xDF"
                                       "C \xE1\xEF\xF5")
                                .leftJustified(20));
    EXPECT_EQ(Row(view, 2), QByteArray(20, ' '));
    // The glyphs "Open FT232" loaded are the ones the codes show.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(view.cgram.data()), 64), GlyphTable());

    form.FLastCount = 3;
    QTest::mouseClick(form.BT_confirm, Qt::LeftButton);  // "OK": the last announcement again
    view = desk.chip().view();
    EXPECT_EQ(Row(view, 0), QByteArray("NOWE MAILE : 3").leftJustified(20));
    for (int row = 1; row < view.rows; ++row) EXPECT_EQ(Row(view, row), QByteArray(20, ' '));
    EXPECT_TRUE(notices.empty());
    // The default chip, plugged in beside, was never written to.
    EXPECT_TRUE(device.chip().bulkOutTransfers().empty());
}

}  // namespace

// The widget on the offscreen platform: what it shows must be the module's picture, pixel for
// pixel, and it keeps a timer only while something blinks.
#include <QTest>

#include "gui/virtual_display/virtual_display.h"
#include "sim/lcd_module.h"
#include "sim/picture/module_picture.h"
#include "support/picture_cells.h"
#include "support/text_view.h"

namespace {

// QImage equality also demands equal formats, so the grab is brought to one fixed format before it
// is compared.
QImage Shown(TVirtualDisplay& display) {
    return display.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// The source lambdas capture the view by reference, so a test can change it under a living
// display; the view is declared first there so that it outlives the display.
class TVirtualDisplayTest : public QObject {
    Q_OBJECT
  private slots:
    void showsTheModulePicture_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("backlight");
        QTest::newRow("16x1 lit") << 16 << 1 << true;
        QTest::newRow("20x4 unlit") << 20 << 4 << false;
    }

    void showsTheModulePicture() {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(bool, backlight);
        TModuleView view = TextView("ABC", columns, rows);
        view.backlightOn = backlight;
        // Code 0 in a cell picks the first user-defined glyph, whose top row is cgram[0]; 0x1F
        // sets all five dots of that row.
        view.cgram[0] = 0x1F;
        view.cells[3] = 0;
        TVirtualDisplay display([&] { return view; });
        QCOMPARE(display.size(), ModulePictureSize(view));
        QCOMPARE(Shown(display), DrawModule(view));
    }

    // The window shows a 16x1 module as a real one looks: 16 cells at one pitch, with no gap
    // where its addresses jump from 0x07 to 0x40.
    void showsASixteenByOneEvenlySpaced() {
        QString error;
        const auto module = TLcdModule::create("16x1", TFt232Port::DefaultClockFactor, 0, error);
        QVERIFY2(module, qPrintable(error));
        const TModuleView view = BlockView(module->view());
        TVirtualDisplay display([&] { return view; });
        display.setDotScale(2);
        const QImage shown = Shown(display);
        const std::vector<int> starts =
            DarkRunStarts(shown, DotRect(view, 0, 0, 0, 2).center().y());
        // The count is checked apart from the spacing, because cells missing at one end would
        // leave the remaining starts just as even.
        QCOMPARE(starts.size(), std::size_t{16});
        QVERIFY(EvenlySpaced(starts));
    }

    void followsTheViewOnRefresh() {
        TModuleView view = TextView("ABC", 16, 1);
        TVirtualDisplay display([&] { return view; });
        view = TextView("HELLO", 20, 2);
        // Painting alone must not fetch the changed view: grab() draws the widget, yet the 16x1
        // picture stays until refresh().
        QVERIFY(Shown(display) != DrawModule(view));
        display.refresh();
        QCOMPARE(display.size(), ModulePictureSize(view));
        QCOMPARE(Shown(display), DrawModule(view));
    }

    void dotScaleSizesThePicture() {
        const TModuleView view = TextView("ABC", 16, 1);
        TVirtualDisplay display([&] { return view; });
        display.setDotScale(2);
        // No refresh() comes before this, so the scale must take effect by itself, on the widget's
        // size as well, since images of different sizes compare unequal.
        QCOMPARE(Shown(display), DrawModule(view, 2));
    }

    void blinksOnlyWhileAVisibleCursorBlinks() {
        TModuleView view = TextView("ABC", 16, 1);
        TVirtualDisplay display([&] { return view; });
        QVERIFY(!display.isBlinking());

        view.cursorCell = 2;
        view.cursorBlinks = true;
        display.refresh();
        QVERIFY(display.isBlinking());
        // No event loop runs between refresh() and the grab, so a timer tick cannot have changed
        // the blink phase.
        QCOMPARE(Shown(display), DrawModule(view));

        // cursorBlinks stays true here, so only the switched-off display can stop the blinking;
        // the next step swaps the two conditions.
        view.displayOn = false;
        display.refresh();
        QVERIFY(!display.isBlinking());

        view.displayOn = true;
        view.cursorBlinks = false;
        display.refresh();
        QVERIFY(!display.isBlinking());
        QCOMPARE(Shown(display), DrawModule(view));
    }

    void withoutASourceShowsASwitchedOffModule() {
        TVirtualDisplay display(nullptr);
        TModuleView off;
        off.displayOn = false;
        QCOMPARE(Shown(display), DrawModule(off));
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc output included there, or the test slots
// would have no meta-object to be found through.
QTEST_MAIN(TVirtualDisplayTest)
#include "virtual_display_test.moc"

// The widget on the offscreen platform: what it shows must be the module's picture, pixel for
// pixel, and it keeps a timer only while something blinks.
#include <QTest>

#include "gui/virtual_display/virtual_display.h"
#include "sim/picture/module_picture.h"
#include "support/text_view.h"

namespace {

QImage Shown(TVirtualDisplay& display) {
    return display.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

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
        view.columnsPerGroup = columns / 2;
        view.backlightOn = backlight;
        view.cgram[0] = 0x1F;
        view.cells[3] = 0;
        TVirtualDisplay display([&] { return view; });
        QCOMPARE(display.size(), ModulePictureSize(view));
        QCOMPARE(Shown(display), DrawModule(view));
    }

    void followsTheViewOnRefresh() {
        TModuleView view = TextView("ABC", 16, 1);
        TVirtualDisplay display([&] { return view; });
        view = TextView("HELLO", 20, 2);
        QVERIFY(Shown(display) != DrawModule(view));
        display.refresh();
        QCOMPARE(display.size(), ModulePictureSize(view));
        QCOMPARE(Shown(display), DrawModule(view));
    }

    void dotScaleSizesThePicture() {
        const TModuleView view = TextView("ABC", 16, 1);
        TVirtualDisplay display([&] { return view; });
        display.setDotScale(2);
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
        QCOMPARE(Shown(display), DrawModule(view));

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

QTEST_MAIN(TVirtualDisplayTest)
#include "virtual_display_test.moc"

// The case the COMPOUND_TEXT decoding is for: Qt on X11 writes a title with Polish letters
// into WM_NAME as COMPOUND_TEXT (beside _NET_WM_NAME). The lookup opens a connection of its own
// to the display Qt is on.
#include "gui/window_lookup/window_lookup_factory.h"

#include "test_display.h"
#include "test_titles.h"
#include "test_windows.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QWidget>
#include <QtTest/QTest>

namespace {

TEST(TQtWindowTitleTest, FindsAQtWindowByItsPolishTitleInEitherProperty) {
    const TTestDisplay display;
    qputenv("DISPLAY", QByteArray::fromStdString(display.Name()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Qt encodes WM_NAME for the locale; a UTF-8 one is what it runs in anyway.
    qputenv("LC_ALL", "C.UTF-8");
    int argc = 1;
    char name[] = "window_lookup_qt_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    // From here on only Qt knows which display it is on.
    qunsetenv("DISPLAY");

    QWidget window;
    window.setWindowTitle(PolishTitle);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto lookup = MakeWindowLookup(application);
    EXPECT_TRUE(lookup->Exists(PolishTitle));

    TTestWindows windows(display.Name());
    const auto id = static_cast<xcb_window_t>(window.winId());
    ASSERT_EQ(windows.PropertyType(id, "WM_NAME"), "COMPOUND_TEXT");
    windows.DeleteProperty(id, "_NET_WM_NAME");
    EXPECT_TRUE(lookup->Exists(PolishTitle)) << "through WM_NAME alone";
}

}  // namespace

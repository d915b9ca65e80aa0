// The lookup an application gets when Qt is not on X11 (here: offscreen, as on Wayland): one on
// a connection of its own to DISPLAY, or with no usable X display one that finds nothing.
#include "gui/window_lookup/window_lookup_factory.h"

#include "test_display.h"
#include "test_titles.h"
#include "test_windows.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QStringList>
#include <optional>

namespace {

// Builds a new application for each test, since Qt allows only one at a time.
class TWindowLookupFactoryTest : public testing::Test {
  protected:
    TWindowLookupFactoryTest() {
        // Qt reads the platform while the application is constructed, so this comes first; the
        // optional delays construction until then.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        FApplication.emplace(FArgc, FArgv);
    }

    // QGuiApplication keeps referring to argc and argv, so they are declared before it and outlive
    // it.
    int FArgc = 1;
    char FName[32] = "window_lookup_factory_tests";
    char* FArgv[2] = {FName, nullptr};
    std::optional<QGuiApplication> FApplication;
};

TEST_F(TWindowLookupFactoryTest, OpensItsOwnConnectionToDisplay) {
    const TTestDisplay display;
    TTestWindows windows(display.Name());
    windows.Create(NetWmName(PolishTitle));
    qputenv("DISPLAY", QByteArray::fromStdString(display.Name()));
    const auto lookup = MakeWindowLookup(*FApplication);
    EXPECT_TRUE(lookup->Exists(PolishTitle));
    EXPECT_FALSE(lookup->Exists(InboxTitle));
}

TEST_F(TWindowLookupFactoryTest, WithoutDisplayFindsNothing) {
    // DISPLAY outlives a test within the process, so an earlier one may have left it set.
    qunsetenv("DISPLAY");
    EXPECT_FALSE(MakeWindowLookup(*FApplication)->Exists(InboxTitle));
}

// A Qt message handler is a plain function pointer and cannot capture, so the list lives outside
// the test.
QStringList Warnings;
void CollectWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg) Warnings.append(message);
}

TEST_F(TWindowLookupFactoryTest, WithADisplayThatDoesNotAnswerWarnsAndFindsNothing) {
    qputenv("DISPLAY", DisplayWithoutServer);
    Warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CollectWarning);
    const auto lookup = MakeWindowLookup(*FApplication);
    // Restored before the lookup is used, so only warnings from making it are counted.
    qInstallMessageHandler(previous);
    EXPECT_FALSE(lookup->Exists(InboxTitle));
    // Fatal on failure, because front() below needs an element.
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings.front().contains(DisplayWithoutServer)) << Warnings.front().toStdString();
}

}  // namespace

// Where the thread runs an event loop, as the window's does, the loop tells the lookup when its
// connection has brought something, and a lookup with nothing new reads nothing: each change
// must still be seen once the loop has turned, the next one as well as the first, and a title
// asked for anew must not be answered for the one before.
#include "gui/window_lookup/x11_window_lookup.h"

#include "test_display.h"
#include "test_titles.h"
#include "test_windows.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

namespace {

using namespace std::chrono_literals;

// Far longer than the server takes to send its events.
constexpr auto SeenTimeout = 10s;
constexpr auto Turn = 10ms;

int Argc = 1;
char Name[] = "window_lookup_event_loop_tests";
char* Argv[] = {Name, nullptr};

struct TStep {
    const char* name;
    std::function<void()> change;
    QString lookedFor;
    bool found;
};

class TX11LookupEventLoopTest : public testing::Test {
  protected:
    // Turns the loop until the lookup answers found, for a while at most.
    bool SeenWithin(const QString& title, bool found) {
        const auto deadline = std::chrono::steady_clock::now() + SeenTimeout;
        while (FLookup->Exists(title) != found) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            QEventLoop loop;
            QTimer::singleShot(Turn, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return true;
    }

    QCoreApplication FApplication{Argc, Argv};
    TTestDisplay FDisplay;
    TTestWindows FWindows{FDisplay.Name()};
    std::unique_ptr<TX11WindowLookup> FLookup =
        TX11WindowLookup::Open(QByteArray::fromStdString(FDisplay.Name()));
};

TEST_F(TX11LookupEventLoopTest, SeesEachChangeOnceTheLoopHasTurned) {
    ASSERT_TRUE(FLookup);
    EXPECT_FALSE(FLookup->Exists(InboxTitle));
    xcb_window_t window = XCB_WINDOW_NONE;
    const TStep steps[] = {
        {"created", [&] { window = FWindows.Create(NetWmName(InboxTitle)); }, InboxTitle, true},
        {"renamed", [&] { FWindows.Rename(window, WmNameCompoundText(PolishCompoundText)); },
         InboxTitle, false},
        {"its new title asked for", [] {}, PolishTitle, true},
        {"destroyed", [&] { FWindows.Destroy(window); }, PolishTitle, false},
        {"another created", [&] { FWindows.Create(WmNameString(Latin1String)); }, Latin1Title,
         true},
        {"the server gone", [&] { FDisplay.StopServer(); }, Latin1Title, false},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_TRUE(SeenWithin(step.lookedFor, step.found));
    }
}

}  // namespace

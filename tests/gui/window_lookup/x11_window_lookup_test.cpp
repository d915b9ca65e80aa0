// The X11 lookup against a real Xvfb, with no window manager and under openbox (which frames
// each window): titles in each property and encoding, near misses, a window's life, a window
// among many, frames of a window manager without EWMH, and a server that goes away.
#include "gui/window_lookup/x11_window_lookup.h"

#include "test_display.h"
#include "test_titles.h"
#include "test_windows.h"

#include <gtest/gtest.h>

namespace {

constexpr int ManyWindows = 500;
// openbox takes some 40 ms per window to frame 500 of them; fewer frames show the same.
constexpr int ManyFramedWindows = 100;

struct TLookupCase {
    const char* name;
    TTitle window;
    QString lookedFor;
};

class TX11WindowLookupTest : public testing::TestWithParam<TWindowManager> {
  protected:
    // A mapped top-level window, framed already when a window manager runs.
    xcb_window_t Show(const TTitle& title) {
        const xcb_window_t window = FWindows.Create(title);
        if (GetParam() != TWindowManager::NoneRunning) FWindows.WaitUntilManaged({window});
        return window;
    }

    // Whether the lookup finds c.lookedFor while c's window is shown.
    bool FoundWhileShown(const TLookupCase& c) {
        const xcb_window_t window = Show(c.window);
        const bool found = FLookup->Exists(c.lookedFor);
        FWindows.Destroy(window);
        return found;
    }

    TTestDisplay FDisplay{GetParam()};
    TTestWindows FWindows{FDisplay.Name()};
    std::unique_ptr<TX11WindowLookup> FLookup =
        TX11WindowLookup::Open(QByteArray::fromStdString(FDisplay.Name()));
};

TEST_P(TX11WindowLookupTest, FindsTheTitleInEachPropertyAndEncoding) {
    const TLookupCase cases[] = {
        {"_NET_WM_NAME", NetWmName(InboxTitle), InboxTitle},
        {"_NET_WM_NAME, Polish", NetWmName(PolishTitle), PolishTitle},
        {"WM_NAME as COMPOUND_TEXT", WmNameCompoundText(InboxTitle.toStdString()), InboxTitle},
        {"WM_NAME as COMPOUND_TEXT, Polish", WmNameCompoundText(PolishCompoundText), PolishTitle},
        {"WM_NAME as STRING", WmNameString(InboxTitle.toStdString()), InboxTitle},
        {"WM_NAME as STRING, Latin-1 letters", WmNameString(Latin1String), Latin1Title},
    };
    ASSERT_TRUE(FLookup);
    for (const TLookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(FoundWhileShown(c));
    }
}

TEST_P(TX11WindowLookupTest, DoesNotFindANearMiss) {
    const TLookupCase cases[] = {
        {"longer _NET_WM_NAME", NetWmName(InboxTitle + " (2)"), InboxTitle},
        {"longer WM_NAME", WmNameString(InboxTitle.toStdString() + " (2)"), InboxTitle},
        {"longer COMPOUND_TEXT", WmNameCompoundText(PolishCompoundText + " (2)"), PolishTitle},
        {"shorter", NetWmName("Skrzynka odbiorcza"), InboxTitle},
        {"other case", NetWmName(InboxTitle.toLower()), InboxTitle},
        {"ISO 8859-2 bytes typed STRING", WmNameString(PolishLatin2), PolishTitle},
        {"UTF-8 bytes typed STRING", WmNameString(PolishTitle.toStdString()), PolishTitle},
        {"empty title", NetWmName(""), ""},
    };
    ASSERT_TRUE(FLookup);
    for (const TLookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(FoundWhileShown(c));
    }
}

TEST_P(TX11WindowLookupTest, FollowsAWindowThroughRenameAndClose) {
    ASSERT_TRUE(FLookup);
    EXPECT_FALSE(FLookup->Exists(InboxTitle));
    const xcb_window_t window = Show(NetWmName(InboxTitle));
    EXPECT_TRUE(FLookup->Exists(InboxTitle));

    FWindows.Rename(window, WmNameCompoundText(PolishCompoundText));
    EXPECT_FALSE(FLookup->Exists(InboxTitle));
    EXPECT_TRUE(FLookup->Exists(PolishTitle));

    FWindows.Destroy(window);
    EXPECT_FALSE(FLookup->Exists(PolishTitle));
}

TEST_P(TX11WindowLookupTest, FindsOneWindowAmongManyOthers) {
    const int count = GetParam() == TWindowManager::Openbox ? ManyFramedWindows : ManyWindows;
    std::vector<xcb_window_t> windows;
    for (int i = 0; i < count; ++i) {
        const std::string title = "Okno " + std::to_string(i);
        const TTitle titles[] = {NetWmName(QString::fromStdString(title)),
                                 WmNameCompoundText(title), WmNameString(title)};
        windows.push_back(FWindows.Create(titles[i % std::size(titles)]));
        if (i == count / 2) windows.push_back(FWindows.Create(NetWmName(PolishTitle)));
    }
    if (GetParam() != TWindowManager::NoneRunning) FWindows.WaitUntilManaged(windows);
    ASSERT_TRUE(FLookup);
    EXPECT_TRUE(FLookup->Exists(PolishTitle));
    EXPECT_TRUE(FLookup->Exists("Okno " + QString::number(count - 1)));
    EXPECT_FALSE(FLookup->Exists(InboxTitle));
}

INSTANTIATE_TEST_SUITE_P(, TX11WindowLookupTest,
                         testing::Values(TWindowManager::NoneRunning, TWindowManager::Openbox),
                         [](const testing::TestParamInfo<TWindowManager>& info) {
                             return info.param == TWindowManager::NoneRunning ? "NoWindowManager"
                                                                              : "Openbox";
                         });

// A reparenting window manager that keeps no _NET_CLIENT_LIST (as twm): its frames have no
// title, and the client windows inside are told from the frame's own windows by WM_STATE, which
// the test puts on them as such a window manager would.
TEST(TX11WindowLookupFramesTest, FindsClientWindowsInsideFramesByTheirState) {
    const TTestDisplay display;
    TTestWindows windows(display.Name());
    const auto lookup = TX11WindowLookup::Open(QByteArray::fromStdString(display.Name()));
    ASSERT_TRUE(lookup);

    const xcb_window_t frame = windows.CreateUntitled();
    windows.MarkManaged(windows.Create(NetWmName(InboxTitle), frame));
    windows.Create(NetWmName(Latin1Title), frame);
    const xcb_window_t nestingFrame = windows.CreateUntitled();
    windows.MarkManaged(windows.Create(WmNameCompoundText(PolishCompoundText),
                                       windows.CreateUntitled(nestingFrame)));

    EXPECT_TRUE(lookup->Exists(InboxTitle));
    EXPECT_TRUE(lookup->Exists(PolishTitle));
    EXPECT_FALSE(lookup->Exists(Latin1Title)) << "a frame's own window is no top-level one";
}

TEST(TX11WindowLookupServerTest, FindsNothingOnceTheServerIsGone) {
    TTestDisplay display;
    auto lookup = TX11WindowLookup::Open(QByteArray::fromStdString(display.Name()));
    ASSERT_TRUE(lookup);
    {
        TTestWindows windows(display.Name());
        windows.Create(NetWmName(InboxTitle));
        EXPECT_TRUE(lookup->Exists(InboxTitle));
    }
    display.StopServer();
    EXPECT_FALSE(lookup->Exists(InboxTitle));
    EXPECT_FALSE(lookup->Exists(InboxTitle));
    lookup.reset();
}

TEST(TX11WindowLookupServerTest, CannotOpenADisplayWithoutServer) {
    EXPECT_EQ(TX11WindowLookup::Open(DisplayWithoutServer), nullptr);
}

}  // namespace

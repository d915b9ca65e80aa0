// The lookup keeps what it knows between calls and follows the X server's events about it:
// each case changes the windows between two lookups, and the second must see the change. A
// lookup with nothing changed sends no request, and one after a rename reads that window only.
#include "gui/window_lookup/x11_window_lookup.h"

#include "test_display.h"
#include "test_titles.h"
#include "test_windows.h"

#include <gtest/gtest.h>

#include <span>

namespace {

const QString OtherTitle = "Kalendarz - Outlook Express";
// Properties one rename makes the lookup read again: _NET_WM_NAME and WM_NAME.
constexpr unsigned RequestsPerRenamedWindow = 2;
constexpr int ManyWindows = 300;
// openbox frames windows slowly; fewer show the same.
constexpr int ManyFramedWindows = 60;

// The windows a case works on, put there before the first lookup or between the two.
struct TScene {
    TTestWindows& windows;
    TWindowManager windowManager;
    xcb_window_t window = XCB_WINDOW_NONE;
    xcb_window_t frame = XCB_WINDOW_NONE;

    // A mapped top-level window, framed already when a window manager runs.
    xcb_window_t Show(const TTitle& title) {
        window = windows.Create(title);
        if (windowManager != TWindowManager::NoneRunning) windows.WaitUntilManaged({window});
        return window;
    }
    // A frame (a root child without a title) as a window manager without EWMH makes.
    xcb_window_t Frame() { return frame = windows.CreateUntitled(); }
    // A client window in the frame, marked as such by WM_STATE.
    xcb_window_t FramedClient(const TTitle& title, xcb_window_t parent) {
        window = windows.Create(title, parent);
        windows.MarkManaged(window);
        return window;
    }
    void CleanUp() {
        for (const xcb_window_t created : {window, frame})
            if (created != XCB_WINDOW_NONE) windows.Destroy(created);
        windows.DeleteProperty(windows.Root(), "_NET_CLIENT_LIST");
    }
};

struct TChangeCase {
    const char* name;
    void (*before)(TScene&);
    void (*change)(TScene&);
    QString lookedFor;
    bool foundBefore;
    bool foundAfter;
};

void Nothing(TScene&) {}

class TX11LookupChangesTest : public testing::TestWithParam<TWindowManager> {
  protected:
    // Each case on windows of its own, with the one lookup that runs all along.
    void Run(std::span<const TChangeCase> cases) {
        ASSERT_TRUE(FLookup);
        for (const TChangeCase& c : cases) {
            SCOPED_TRACE(c.name);
            TScene scene{FWindows, FWindowManager};
            c.before(scene);
            EXPECT_EQ(FLookup->Exists(c.lookedFor), c.foundBefore) << "before";
            c.change(scene);
            EXPECT_EQ(FLookup->Exists(c.lookedFor), c.foundAfter) << "after";
            scene.CleanUp();
        }
    }

    TWindowManager FWindowManager = GetParam();
    TTestDisplay FDisplay{FWindowManager};
    TTestWindows FWindows{FDisplay.Name()};
    std::unique_ptr<TX11WindowLookup> FLookup =
        TX11WindowLookup::Open(QByteArray::fromStdString(FDisplay.Name()));
};

TEST_P(TX11LookupChangesTest, FollowsAWindowCreatedRenamedUnmappedAndDestroyed) {
    const TChangeCase cases[] = {
        {"created", Nothing, [](TScene& s) { s.Show(NetWmName(InboxTitle)); }, InboxTitle, false,
         true},
        {"_NET_WM_NAME set", [](TScene& s) { s.Show(NetWmName(OtherTitle)); },
         [](TScene& s) { s.windows.Rename(s.window, NetWmName(InboxTitle)); }, InboxTitle, false,
         true},
        {"WM_NAME set as COMPOUND_TEXT", [](TScene& s) { s.Show(NetWmName(OtherTitle)); },
         [](TScene& s) { s.windows.Rename(s.window, WmNameCompoundText(PolishCompoundText)); },
         PolishTitle, false, true},
        {"WM_NAME set as STRING", [](TScene& s) { s.Show(NetWmName(OtherTitle)); },
         [](TScene& s) { s.windows.Rename(s.window, WmNameString(Latin1String)); }, Latin1Title,
         false, true},
        {"renamed to another title", [](TScene& s) { s.Show(NetWmName(InboxTitle)); },
         [](TScene& s) { s.windows.Rename(s.window, WmNameString(OtherTitle.toStdString())); },
         InboxTitle, true, false},
        {"_NET_WM_NAME deleted", [](TScene& s) { s.Show(NetWmName(InboxTitle)); },
         [](TScene& s) { s.windows.DeleteProperty(s.window, "_NET_WM_NAME"); }, InboxTitle, true,
         false},
        {"WM_NAME deleted", [](TScene& s) { s.Show(WmNameCompoundText(PolishCompoundText)); },
         [](TScene& s) { s.windows.DeleteProperty(s.window, "WM_NAME"); }, PolishTitle, true,
         false},
        // Still there, as a hidden window is under Windows; a window manager gives it back to
        // the root.
        {"unmapped", [](TScene& s) { s.Show(NetWmName(InboxTitle)); },
         [](TScene& s) {
             s.windows.Unmap(s.window);
             s.windows.WaitUntilReleased(s.window);
         },
         InboxTitle, true, true},
        {"destroyed", [](TScene& s) { s.Show(NetWmName(InboxTitle)); },
         [](TScene& s) {
             s.windows.Destroy(s.window);
             s.window = XCB_WINDOW_NONE;
         },
         InboxTitle, true, false},
    };
    Run(cases);
}

// The test plays a window manager: frames as one without EWMH makes them (clients told by
// WM_STATE), and a client list as an EWMH one keeps it.
using TX11LookupFramesChangesTest = TX11LookupChangesTest;

TEST_P(TX11LookupFramesChangesTest, FollowsFramesAndTheClientList) {
    const TChangeCase cases[] = {
        {"reparented into a frame",
         [](TScene& s) { s.window = s.windows.Create(NetWmName(InboxTitle)); },
         [](TScene& s) { s.windows.Reparent(s.window, s.Frame()); }, InboxTitle, true, false},
        {"reparented out of a frame",
         [](TScene& s) { s.window = s.windows.Create(NetWmName(InboxTitle), s.Frame()); },
         [](TScene& s) { s.windows.Reparent(s.window, s.windows.Root()); }, InboxTitle, false,
         true},
        {"marked as a frame's client",
         [](TScene& s) { s.window = s.windows.Create(NetWmName(InboxTitle), s.Frame()); },
         [](TScene& s) { s.windows.MarkManaged(s.window); }, InboxTitle, false, true},
        {"client created in a frame", [](TScene& s) { s.Frame(); },
         [](TScene& s) { s.FramedClient(NetWmName(InboxTitle), s.frame); }, InboxTitle, false,
         true},
        {"client created in a frame's own window", [](TScene& s) { s.Frame(); },
         [](TScene& s) {
             s.FramedClient(NetWmName(InboxTitle), s.windows.CreateUntitled(s.frame));
         },
         InboxTitle, false, true},
        {"framed client renamed",
         [](TScene& s) { s.FramedClient(NetWmName(OtherTitle), s.Frame()); },
         [](TScene& s) { s.windows.Rename(s.window, WmNameCompoundText(PolishCompoundText)); },
         PolishTitle, false, true},
        {"framed client destroyed",
         [](TScene& s) { s.FramedClient(NetWmName(InboxTitle), s.Frame()); },
         [](TScene& s) {
             s.windows.Destroy(s.window);
             s.window = XCB_WINDOW_NONE;
         },
         InboxTitle, true, false},
        // A titled root child is a top-level window itself, not a frame.
        {"frame given a title", [](TScene& s) { s.FramedClient(NetWmName(InboxTitle), s.Frame()); },
         [](TScene& s) { s.windows.Rename(s.frame, NetWmName(OtherTitle)); }, InboxTitle, true,
         false},
        {"listed among the clients",
         [](TScene& s) { s.window = s.windows.Create(NetWmName(InboxTitle), s.Frame()); },
         [](TScene& s) { s.windows.SetClientList({s.window}); }, InboxTitle, false, true},
        {"dropped from the client list",
         [](TScene& s) {
             s.window = s.windows.Create(NetWmName(InboxTitle), s.Frame());
             s.windows.SetClientList({s.window});
         },
         [](TScene& s) { s.windows.SetClientList({}); }, InboxTitle, true, false},
        {"listed client renamed",
         [](TScene& s) {
             s.window = s.windows.Create(NetWmName(OtherTitle), s.Frame());
             s.windows.SetClientList({s.window});
         },
         [](TScene& s) { s.windows.Rename(s.window, NetWmName(InboxTitle)); }, InboxTitle, false,
         true},
        // The window manager drops it from its list only some time later.
        {"listed client destroyed",
         [](TScene& s) {
             s.window = s.windows.Create(NetWmName(InboxTitle), s.Frame());
             s.windows.SetClientList({s.window});
         },
         [](TScene& s) {
             s.windows.Destroy(s.window);
             s.window = XCB_WINDOW_NONE;
         },
         InboxTitle, true, false},
        // With a client list, frames are not searched; without one they are.
        {"client list deleted",
         [](TScene& s) {
             s.FramedClient(NetWmName(InboxTitle), s.Frame());
             s.windows.SetClientList({});
         },
         [](TScene& s) { s.windows.DeleteProperty(s.windows.Root(), "_NET_CLIENT_LIST"); },
         InboxTitle, false, true},
    };
    Run(cases);
}

TEST_P(TX11LookupChangesTest, FollowsManyChangesBetweenTwoLookups) {
    const int count = FWindowManager == TWindowManager::Openbox ? ManyFramedWindows : ManyWindows;
    const auto title = [](const char* kind, int i) {
        return QString::fromUtf8(kind) + " " + QString::number(i);
    };
    const auto titleInProperty = [&](const char* kind, int i) {
        const std::string bytes = title(kind, i).toStdString();
        const TTitle titles[] = {NetWmName(QString::fromStdString(bytes)),
                                 WmNameCompoundText(bytes), WmNameString(bytes)};
        return titles[i % std::size(titles)];
    };
    std::vector<xcb_window_t> windows;
    for (int i = 0; i < count; ++i) windows.push_back(FWindows.Create(titleInProperty("Okno", i)));
    if (FWindowManager != TWindowManager::NoneRunning) FWindows.WaitUntilManaged(windows);
    ASSERT_TRUE(FLookup);
    EXPECT_TRUE(FLookup->Exists(title("Okno", 0)));

    // Of every four windows: one destroyed, one renamed, one renamed twice, one left alone;
    // and new windows besides.
    std::vector<xcb_window_t> created;
    for (int i = 0; i < count; ++i) {
        if (i % 4 == 0) FWindows.Destroy(windows[i]);
        if (i % 4 == 2) FWindows.Rename(windows[i], titleInProperty("Pośrednie", i));
        if (i % 4 == 1 || i % 4 == 2) FWindows.Rename(windows[i], titleInProperty("Zmienione", i));
        if (i % 4 == 3) created.push_back(FWindows.Create(titleInProperty("Nowe", i)));
    }
    if (FWindowManager != TWindowManager::NoneRunning) FWindows.WaitUntilManaged(created);

    std::vector<QString> wrong;
    const auto expect = [&](const QString& lookedFor, bool found) {
        if (FLookup->Exists(lookedFor) != found) wrong.push_back(lookedFor);
    };
    for (int i = 0; i < count; ++i) {
        expect(title("Okno", i), i % 4 == 3);
        expect(title("Pośrednie", i), false);
        expect(title("Zmienione", i), i % 4 == 1 || i % 4 == 2);
        expect(title("Nowe", i), i % 4 == 3);
    }
    EXPECT_TRUE(wrong.empty()) << "wrong for " << wrong.size() << " titles, first "
                               << wrong.front().toStdString();
}

struct TLookupSent {
    bool found;
    unsigned requests;
};

// The requests a lookup sends: two requests of no effect on its connection, one on either
// side, count them by their sequence numbers.
TLookupSent LookUp(TX11WindowLookup& lookup, const QString& title) {
    xcb_connection_t* connection = lookup.Connection();
    const unsigned before = xcb_no_operation(connection).sequence;
    const bool found = lookup.Exists(title);
    const unsigned after = xcb_no_operation(connection).sequence;
    return {found, after - before - 1};
}

TEST_P(TX11LookupChangesTest, SendsNoRequestWithNothingChangedAndReadsARenamedWindowOnly) {
    std::vector<xcb_window_t> windows;
    for (int i = 0; i < ManyFramedWindows; ++i)
        windows.push_back(FWindows.Create(NetWmName("Okno " + QString::number(i))));
    if (FWindowManager != TWindowManager::NoneRunning) FWindows.WaitUntilManaged(windows);
    ASSERT_TRUE(FLookup);
    EXPECT_FALSE(FLookup->Exists(InboxTitle));

    const TLookupSent unchanged = LookUp(*FLookup, InboxTitle);
    EXPECT_FALSE(unchanged.found);
    EXPECT_EQ(unchanged.requests, 0U);

    FWindows.Rename(windows[ManyFramedWindows / 2], NetWmName(InboxTitle));
    const TLookupSent renamed = LookUp(*FLookup, InboxTitle);
    EXPECT_TRUE(renamed.found);
    EXPECT_LE(renamed.requests, RequestsPerRenamedWindow);
    EXPECT_EQ(LookUp(*FLookup, InboxTitle).requests, 0U) << "once read, the rename is known";
}

const auto WindowManagerName = [](const testing::TestParamInfo<TWindowManager>& info) {
    return info.param == TWindowManager::NoneRunning ? "NoWindowManager" : "Openbox";
};
INSTANTIATE_TEST_SUITE_P(, TX11LookupChangesTest,
                         testing::Values(TWindowManager::NoneRunning, TWindowManager::Openbox),
                         WindowManagerName);
INSTANTIATE_TEST_SUITE_P(, TX11LookupFramesChangesTest,
                         testing::Values(TWindowManager::NoneRunning), WindowManagerName);

}  // namespace

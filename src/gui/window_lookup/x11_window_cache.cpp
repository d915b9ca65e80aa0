#include "gui/window_lookup/x11_window_cache.h"

#include "gui/window_lookup/x11_reply.h"

#include <algorithm>

namespace {

// A root's children come and go through the root's own events; only their titles are watched.
constexpr std::uint32_t RootChildEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
// A listed client sits in a frame: only its own events tell that it is destroyed before the
// window manager drops it from the list.
constexpr std::uint32_t ListedClientEvents =
    XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
// A client inside a frame comes and goes through the frame's events (X11FrameEvents).
constexpr std::uint32_t FramedClientEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;

template <typename T>
const T& As(const xcb_generic_event_t& event) {
    return *reinterpret_cast<const T*>(&event);
}

}  // namespace

TX11WindowCache::TX11WindowCache(_XDisplay* display, xcb_connection_t* connection)
    : FDisplay(display),
      FConnection(connection),
      FAtoms(InternX11Atoms(connection)),
      FSelection(connection) {}

bool TX11WindowCache::Update() {
    bool changed = false;
    if (FRoots.empty()) {
        FRoots = ReadX11Roots(FConnection, FAtoms);
        FTopLevelsChanged = changed = true;
    }
    changed = TakeEvents(xcb_poll_for_event) || changed;
    // The replies read on the way bring the events sent before them into xcb's queue, where the
    // socket no longer tells of them.
    for (bool more = changed; more; more = TakeEvents(xcb_poll_for_queued_event)) ReadChanges();
    return changed;
}

void TX11WindowCache::ReadChanges() {
    if (std::ranges::any_of(FRoots, &TX11Root::clientsChanged)) {
        ReReadX11ClientLists(FConnection, FAtoms, FRoots);
        FTopLevelsChanged = true;
    }
    const bool topLevelsChanged = FTopLevelsChanged;
    if (topLevelsChanged) UpdateTopLevels();
    // A root child that gained or lost its title may have become a frame or ceased to be one.
    if (ReadChangedTitles() || topLevelsChanged || FFramesChanged) UpdateFrames();
}

bool TX11WindowCache::HasTitle(std::string_view title) const {
    return std::ranges::any_of(FTitles,
                               [&](const auto& window) { return window.second.Is(title); });
}

bool TX11WindowCache::TakeEvents(xcb_generic_event_t* (*poll)(xcb_connection_t*)) {
    bool taken = false;
    while (const auto event = TX11Reply<xcb_generic_event_t>(poll(FConnection))) {
        taken = true;
        // Errors (a window watched or read was gone by then) and events other clients sent
        // (their top bit set) tell nothing and match no case.
        switch (event->response_type) {
            case XCB_CREATE_NOTIFY: {
                const auto& created = As<xcb_create_notify_event_t>(*event);
                WindowCreated(created.parent, created.window);
                break;
            }
            case XCB_DESTROY_NOTIFY: {
                const auto& destroyed = As<xcb_destroy_notify_event_t>(*event);
                WindowDestroyed(destroyed.event, destroyed.window);
                break;
            }
            case XCB_REPARENT_NOTIFY: {
                const auto& reparented = As<xcb_reparent_notify_event_t>(*event);
                WindowReparented(reparented.event, reparented.window, reparented.parent);
                break;
            }
            case XCB_PROPERTY_NOTIFY: {
                const auto& changed = As<xcb_property_notify_event_t>(*event);
                PropertyChanged(changed.window, changed.atom);
                break;
            }
            default:
                break;
        }
    }
    return taken;
}

void TX11WindowCache::WindowCreated(xcb_window_t parent, xcb_window_t window) {
    if (TX11Root* root = RootOf(parent)) {
        root->children.insert(window);
        FTopLevelsChanged = true;
    } else if (FFrames.visited.contains(parent)) {
        FFramesChanged = true;
    }
}

void TX11WindowCache::WindowDestroyed(xcb_window_t event, xcb_window_t window) {
    for (TX11Root& root : FRoots) {
        if (root.children.erase(window) > 0) FTopLevelsChanged = true;
        if (root.clients && std::erase(*root.clients, window) > 0) FTopLevelsChanged = true;
    }
    if (FFrames.visited.contains(event) || FFrames.visited.contains(window)) FFramesChanged = true;
    FTitles.erase(window);
    FTitlesChanged.erase(window);
    FSelection.Forget(window);
}

void TX11WindowCache::WindowReparented(xcb_window_t event, xcb_window_t window,
                                       xcb_window_t parent) {
    if (TX11Root* root = RootOf(parent)) {
        root->children.insert(window);
        FTopLevelsChanged = true;
    } else {
        for (TX11Root& root : FRoots)
            if (root.children.erase(window) > 0) FTopLevelsChanged = true;
    }
    // Told to the old parent, the new one and the window itself.
    if (FFrames.visited.contains(event) || FFrames.visited.contains(window) ||
        FFrames.visited.contains(parent))
        FFramesChanged = true;
}

void TX11WindowCache::PropertyChanged(xcb_window_t window, xcb_atom_t atom) {
    if (atom == FAtoms.netClientList) {
        if (TX11Root* root = RootOf(window)) root->clientsChanged = true;
    } else if (atom == FAtoms.netWmName || atom == XCB_ATOM_WM_NAME) {
        if (FTitles.contains(window)) FTitlesChanged.insert(window);
    } else if (atom == FAtoms.wmState) {
        if (FFrames.visited.contains(window)) FFramesChanged = true;
    }
}

TX11Root* TX11WindowCache::RootOf(xcb_window_t window) {
    const auto root = std::ranges::find(FRoots, window, &TX11Root::window);
    return root == FRoots.end() ? nullptr : &*root;
}

void TX11WindowCache::UpdateTopLevels() {
    FTopLevelsChanged = false;
    std::unordered_map<xcb_window_t, std::uint32_t> topLevels;
    for (const TX11Root& root : FRoots) {
        for (const xcb_window_t child : root.children) topLevels[child] |= RootChildEvents;
        if (root.clients)
            for (const xcb_window_t client : *root.clients) topLevels[client] |= ListedClientEvents;
    }
    for (const xcb_window_t client : FFrames.clients) topLevels[client] |= FramedClientEvents;

    std::erase_if(FTitles, [&](const auto& window) { return !topLevels.contains(window.first); });
    std::erase_if(FTitlesChanged, [&](xcb_window_t window) { return !topLevels.contains(window); });
    std::unordered_set<xcb_window_t> watched = FFrames.visited;
    for (const auto& [window, events] : topLevels) {
        // Watched before it is read: a change after the read then shows as an event.
        FSelection.Watch(window, events);
        if (!FTitles.contains(window)) FTitlesChanged.insert(window);
        watched.insert(window);
    }
    FSelection.KeepOnly(watched);
}

bool TX11WindowCache::ReadChangedTitles() {
    if (FTitlesChanged.empty()) return false;
    const std::vector<xcb_window_t> windows(FTitlesChanged.begin(), FTitlesChanged.end());
    FTitlesChanged.clear();
    std::vector<TX11Titles> titles = ReadX11Titles(FDisplay, FConnection, FAtoms, windows);
    for (std::size_t i = 0; i < windows.size(); ++i) FTitles[windows[i]] = std::move(titles[i]);
    return true;
}

void TX11WindowCache::UpdateFrames() {
    // Only a window manager that keeps no client list leaves its clients to be found this way.
    const bool walked =
        std::ranges::any_of(FRoots, [](const TX11Root& root) { return !root.clients.has_value(); });
    std::vector<xcb_window_t> frames =
        walked ? UntitledRootChildren() : std::vector<xcb_window_t>{};
    if (frames == FFrameRoots && !FFramesChanged) return;
    FFramesChanged = false;
    FFrames = X11FramedClients(FConnection, FAtoms, frames, FSelection);
    FFrameRoots = std::move(frames);
    UpdateTopLevels();
    ReadChangedTitles();
}

std::vector<xcb_window_t> TX11WindowCache::UntitledRootChildren() const {
    std::vector<xcb_window_t> untitled;
    for (const TX11Root& root : FRoots)
        for (const xcb_window_t child : root.children)
            if (const auto titles = FTitles.find(child);
                titles == FTitles.end() || !titles->second.named)
                untitled.push_back(child);
    std::ranges::sort(untitled);
    return untitled;
}

// What the lookup knows of an X display's top-level windows and their titles, kept up to date
// by the events the X server sends about them. An update with nothing changed sends no request
// at all; after changes it reads again only what they touched, in a round trip per step.
#pragma once

#include "gui/window_lookup/x11_atoms.h"
#include "gui/window_lookup/x11_event_selection.h"
#include "gui/window_lookup/x11_titles.h"
#include "gui/window_lookup/x11_top_levels.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name for Display

class TX11WindowCache {
  public:
    // connection must be the cache's alone to read events from; display is its Xlib side.
    TX11WindowCache(_XDisplay* display, xcb_connection_t* connection);

    // Takes in the events that have arrived, without waiting for more, and reads again what
    // they changed. The first update reads everything. Returns whether anything was taken in;
    // once it returns, every event read from the connection has been taken in.
    bool Update();
    // Whether a top-level window is titled title (UTF-8), as of the last update.
    bool HasTitle(std::string_view title) const;

  private:
    // With xcb_poll_for_event (reads the socket) or xcb_poll_for_queued_event (only what xcb has
    // read already). Returns whether there were any.
    bool TakeEvents(xcb_generic_event_t* (*poll)(xcb_connection_t*));
    // Reads again what the events taken in have changed.
    void ReadChanges();
    void WindowCreated(xcb_window_t parent, xcb_window_t window);
    void WindowDestroyed(xcb_window_t event, xcb_window_t window);
    void WindowReparented(xcb_window_t event, xcb_window_t window, xcb_window_t parent);
    void PropertyChanged(xcb_window_t window, xcb_atom_t atom);
    TX11Root* RootOf(xcb_window_t window);

    // After the set of top-level windows may have changed: watches the new ones, marks them
    // to be read, and forgets the titles of those that are no longer top-level.
    void UpdateTopLevels();
    // Reads the titles marked to be read. Returns whether there were any.
    bool ReadChangedTitles();
    // Where a root has no client list: walks the frames again when they may have changed.
    void UpdateFrames();
    std::vector<xcb_window_t> UntitledRootChildren() const;

    _XDisplay* FDisplay;
    xcb_connection_t* FConnection;
    TX11Atoms FAtoms;
    TX11EventSelection FSelection;
    std::vector<TX11Root> FRoots;
    // The top-level windows' titles, once read.
    std::unordered_map<xcb_window_t, TX11Titles> FTitles;
    // Top-level windows whose titles are to be read (again).
    std::unordered_set<xcb_window_t> FTitlesChanged;
    bool FTopLevelsChanged = false;
    // The frames last walked (untitled root children), and what was found in them.
    std::vector<xcb_window_t> FFrameRoots;
    TX11Frames FFrames;
    bool FFramesChanged = false;
};

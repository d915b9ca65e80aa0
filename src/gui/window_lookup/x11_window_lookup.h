// The lookup on an X display. Asks the X server afresh on each call, in one round trip per
// step (the list of windows, then all their titles), so it stays cheap once a second among
// hundreds of windows.
#pragma once

#include "gui/window_lookup/window_lookup.h"
#include "gui/window_lookup/x11_atoms.h"

#include <QByteArray>
#include <memory>

struct _XDisplay;

class TX11WindowLookup final : public TWindowLookup {
  public:
    // On a display the caller keeps open for the lookup's lifetime and uses from the same
    // thread, e.g. Qt's own (QNativeInterface::QX11Application::display()).
    explicit TX11WindowLookup(_XDisplay* display);
    // On a connection of its own to displayName (as in DISPLAY, e.g. ":0"), or nullptr when that
    // display cannot be opened. Should the server go away later, the lookup finds nothing
    // instead of Xlib ending the process.
    static std::unique_ptr<TX11WindowLookup> Open(const QByteArray& displayName);

    TX11WindowLookup(const TX11WindowLookup&) = delete;
    TX11WindowLookup& operator=(const TX11WindowLookup&) = delete;
    ~TX11WindowLookup() override;

    bool Exists(const QString& title) override;

  private:
    TX11WindowLookup(_XDisplay* display, bool ownsDisplay);

    _XDisplay* FDisplay;
    bool FOwnsDisplay;
    xcb_connection_t* FConnection;
    TX11Atoms FAtoms;
};

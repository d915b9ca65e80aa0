// The lookup on an X display, on a connection of its own: it watches the top-level windows
// through the events the server sends about them, so a lookup with nothing changed costs no
// round trip, and one after changes reads again only what they touched. The answer is kept for
// the title last asked: where the thread runs an event loop, which tells when the connection
// has brought something, a lookup with nothing new reads nothing and goes through no title;
// it sees a change once the loop has turned after it. Without an event loop each lookup reads
// what has come.
//
// The connection is its own even where Qt runs on X11: Qt reads every event of its connection
// in a thread of its own and hands them out only from its event loop, so the lookup would see
// a change only some time later, and the event masks it needs on other clients' windows and on
// Qt's own would be one with Qt's, which Qt sets without asking.
#pragma once

#include "gui/window_lookup/window_lookup.h"
#include "gui/window_lookup/x11_incoming.h"
#include "gui/window_lookup/x11_window_cache.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name for Display

class TX11WindowLookup final : public TWindowLookup {
  public:
    // On displayName (as in DISPLAY, e.g. ":0"), or nullptr when that display cannot be
    // opened. Should the server go away later, the lookup finds nothing instead of Xlib ending
    // the process.
    static std::unique_ptr<TX11WindowLookup> Open(const QByteArray& displayName);
    // The name display was opened with, e.g. Qt's (QNativeInterface::QX11Application), for a
    // lookup on the same display.
    static QByteArray NameOf(_XDisplay* display);

    TX11WindowLookup(const TX11WindowLookup&) = delete;
    TX11WindowLookup& operator=(const TX11WindowLookup&) = delete;
    ~TX11WindowLookup() override = default;

    bool Exists(const QString& title) override;

    // The lookup's own connection, for a look at the requests it sends (their sequence
    // numbers).
    xcb_connection_t* Connection() const { return FConnection; }

  private:
    struct TCloseDisplay {
        void operator()(_XDisplay* display) const;
    };

    explicit TX11WindowLookup(_XDisplay* display);

    // Closed last, after the notifier on its socket has gone.
    std::unique_ptr<_XDisplay, TCloseDisplay> FDisplay;
    xcb_connection_t* FConnection;
    TX11WindowCache FCache;
    TX11Incoming FIncoming;
    // The title last asked for, as UTF-8 too, and whether a window has it as of the cache's
    // last update (none once the cache has changed).
    QString FAskedTitle;
    QByteArray FAskedUtf8;
    std::optional<bool> FFound;
};

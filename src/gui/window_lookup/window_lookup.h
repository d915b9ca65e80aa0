// Tells whether a top-level window with a given title is open, whatever its class: the mail
// watch pauses while the mail client's inbox window is. Each platform brings its own lookup;
// tests hand the main window a stand-in.
#pragma once

#include <QString>

class TWindowLookup {
  public:
    virtual ~TWindowLookup() = default;

    // True while a top-level window titled exactly title exists. An empty title names no
    // window and finds nothing.
    virtual bool Exists(const QString& title) = 0;
};

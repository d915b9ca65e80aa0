// The lookup where the platform has none (no X display): no window is ever found, so the mail
// watch counts every tick.
#pragma once

#include "gui/window_lookup/window_lookup.h"

class TNoWindowLookup final : public TWindowLookup {
  public:
    bool Exists(const QString&) override { return false; }
};

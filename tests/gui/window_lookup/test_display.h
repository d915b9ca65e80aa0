// An X display of the test's own: a fresh Xvfb on a free display number, optionally with
// openbox managing (and framing) its windows.
#pragma once

#include "child_process.h"

#include <optional>
#include <string>

// A display no server runs on: the suites' servers take the lowest free numbers, and a number
// freed by one of them may be taken again at once by another running in parallel.
inline constexpr char DisplayWithoutServer[] = ":65535";

enum class TWindowManager { NoneRunning, Openbox };

// openbox managing (and framing) the windows of a display that runs already.
class TOpenbox {
  public:
    // Returns once openbox has taken over and frames the windows mapped from then on.
    explicit TOpenbox(const std::string& display);

  private:
    std::optional<TChildProcess> FProcess;
};

class TTestDisplay {
  public:
    // Returns once the server answers and the window manager, if any, has taken over.
    // screen as Xvfb's -screen takes it: width x height x depth.
    explicit TTestDisplay(TWindowManager windowManager = TWindowManager::NoneRunning,
                          const std::string& screen = "1024x768x24");

    // As in DISPLAY, e.g. ":3".
    const std::string& Name() const { return FName; }

    // The X server goes away, as when the user's session ends.
    void StopServer();

  private:
    std::optional<TChildProcess> FServer;
    std::string FName;
    std::optional<TOpenbox> FWindowManager;
};

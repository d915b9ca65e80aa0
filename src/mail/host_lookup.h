// A host name lookup in Qt's lookup threads. One that is given up cannot be stopped there, and
// the process's ordinary exit waits for it to end: with a name server that never answers, up to
// the resolver's own time-outs, long after the check has failed. A program that must end on time
// asks HostLookupRunning() and leaves without that wait.
#pragma once

#include <QHostInfo>
#include <QString>

#include <functional>
#include <memory>

class THostLookup {
  public:
    using TFound = std::function<void(const QHostInfo&)>;

    // found is called once with the result, on the application's thread, unless this is
    // destroyed first: then the lookup is given up.
    THostLookup(const QString& name, TFound found);
    ~THostLookup();
    THostLookup(const THostLookup&) = delete;
    THostLookup& operator=(const THostLookup&) = delete;

  private:
    // Shared with the lookup, which outlives this when given up.
    std::shared_ptr<TFound> FFound;
};

// Whether a lookup, given up or not, has not ended yet.
bool HostLookupRunning();

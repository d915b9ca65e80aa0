#include "mail/host_lookup.h"

#include <QCoreApplication>

namespace {

// Counted on the application's thread only: the results are delivered there.
int RunningLookups = 0;

}  // namespace

THostLookup::THostLookup(const QString& name, TFound found)
    : FFound(std::make_shared<TFound>(std::move(found))) {
    ++RunningLookups;
    // The application as context, so the end of a given-up lookup is still counted.
    QHostInfo::lookupHost(name, QCoreApplication::instance(),
                          [found = FFound](const QHostInfo& info) {
                              --RunningLookups;
                              // A copy: the call may give up the lookup, emptying *found.
                              if (const TFound call = *found) call(info);
                          });
}

THostLookup::~THostLookup() {
    *FFound = nullptr;
}

bool HostLookupRunning() {
    return RunningLookups > 0;
}

// The URBs of one open device file: finished ones wait to be reaped in submission order, each
// from the host time the device is done with it; held ones (a hung transfer) wait for the
// host to discard them. Holds a reference on each URB's data until it is reaped.
#pragma once

#include "umockdev_types.h"

#include <deque>
#include <vector>

class TUrbQueue {
  public:
    TUrbQueue() = default;
    TUrbQueue(const TUrbQueue&) = delete;
    TUrbQueue& operator=(const TUrbQueue&) = delete;
    ~TUrbQueue();

    void finish(UMockdevIoctlData* urb, long long readyAtNs);
    void hold(UMockdevIoctlData* urb);
    // The oldest finished URB if it is ready at nowNs (the caller takes the reference), else
    // nullptr.
    UMockdevIoctlData* takeReady(long long nowNs);
    // Finishes the held URB at this client address as cancelled; false when none is held.
    bool discard(unsigned long clientAddress, long long nowNs);

  private:
    struct TFinished {
        UMockdevIoctlData* urb;
        long long readyAtNs;
    };
    std::deque<TFinished> FFinished;
    std::vector<UMockdevIoctlData*> FHeld;
};

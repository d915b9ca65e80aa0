/*
 * Keeps URBs alive between submission and reaping. finish and hold each take a reference of their
 * own; takeReady passes it to the caller, and the destructor drops those left over. discard moves
 * a held URB to the finished ones, so a cancelled transfer is reaped like the others.
 */
#include "urb_queue.h"

#include <umockdev.h>

#include <linux/ioctl.h>
#include <linux/usbdevice_fs.h>

#include <algorithm>
#include <cerrno>

TUrbQueue::~TUrbQueue() {
    for (const TFinished& finished : FFinished) g_object_unref(finished.urb);
    for (UMockdevIoctlData* urb : FHeld) g_object_unref(urb);
}

void TUrbQueue::finish(UMockdevIoctlData* urb, long long readyAtNs) {
    FFinished.push_back({static_cast<UMockdevIoctlData*>(g_object_ref(urb)), readyAtNs});
}

void TUrbQueue::hold(UMockdevIoctlData* urb) {
    FHeld.push_back(static_cast<UMockdevIoctlData*>(g_object_ref(urb)));
}

UMockdevIoctlData* TUrbQueue::takeReady(long long nowNs) {
    // Only the front is looked at: a later URB that is ready waits behind it.
    if (FFinished.empty() || FFinished.front().readyAtNs > nowNs) return nullptr;
    UMockdevIoctlData* urb = FFinished.front().urb;
    FFinished.pop_front();
    return urb;
}

bool TUrbQueue::discard(unsigned long clientAddress, long long nowNs) {
    const auto held = std::find_if(FHeld.begin(), FHeld.end(), [clientAddress](auto* urb) {
        return urb->client_addr == clientAddress;
    });
    if (held == FHeld.end()) return false;
    UMockdevIoctlData* urb = *held;
    // The reference moves along to FFinished, so the count stays unchanged.
    FHeld.erase(held);
    auto* fields = reinterpret_cast<usbdevfs_urb*>(urb->data);
    fields->status = -ENOENT;  // what the kernel reports for a URB the host unlinked
    fields->actual_length = 0;
    FFinished.push_back({urb, nowNs});
    return true;
}

// The kernel's side of one emulated USB device node: answers the usbdevfs ioctls libusb
// issues (capabilities, driver binding, interface claims, URBs) on umockdev's thread and
// passes the transfers to the chip. A test can make the device misbehave.
#pragma once

#include "emulated_ft232r.h"
#include "urb_queue.h"

#include <map>
#include <mutex>

enum class TUsbFault {
    None,
    ClaimRefused,     // another program holds the interface
    DetachForbidden,  // the serial driver may not be unbound (EPERM), so the claim fails too
    Unplugged,        // every request fails with ENODEV, as after pulling the cable
    BulkOutStalls,    // the chip stalls its OUT endpoint
    BulkOutHangs,     // OUT transfers never finish until the host gives up on them
    UnplugAtBulkOut,  // the cable is pulled as the next OUT transfer comes: Unplugged from then
    BitModeStalls,    // the chip stalls the request that sets its bit mode
};

class TUsbdevfsHandler {
  public:
    explicit TUsbdevfsHandler(TEmulatedFt232r& chip);
    TUsbdevfsHandler(const TUsbdevfsHandler&) = delete;
    TUsbdevfsHandler& operator=(const TUsbdevfsHandler&) = delete;
    ~TUsbdevfsHandler();

    UMockdevIoctlBase* base() const { return FBase; }
    void setFault(TUsbFault fault);
    // As after plugging in: no fault, the serial driver bound again, nothing in flight.
    void reset();

  private:
    struct TResult {
        long value;
        int error;
    };

    static int onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self);
    static void onClientVanished(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self);

    TResult handle(UMockdevIoctlClient* client, unsigned long request, UMockdevIoctlData* arg);
    TResult capabilities(UMockdevIoctlData* arg);
    TResult driver(UMockdevIoctlData* arg);
    TResult driverControl(UMockdevIoctlData* arg);
    TResult claim(UMockdevIoctlData* arg);
    TResult submit(TUrbQueue& urbs, UMockdevIoctlData* arg);
    TResult reap(TUrbQueue& urbs, UMockdevIoctlData* arg);
    TResult discard(TUrbQueue& urbs, UMockdevIoctlData* arg);
    static bool isControl(const struct usbdevfs_urb& urb);
    static bool isBulk(const struct usbdevfs_urb& urb, std::uint8_t endpoint);
    // Each fills in the URB's status and length.
    void control(struct usbdevfs_urb& urb, long long nowNs);
    // Returns the host time at which the chip has taken the bytes.
    long long bulkOut(struct usbdevfs_urb& urb, long long nowNs);
    static void bulkIn(struct usbdevfs_urb& urb);

    TEmulatedFt232r& FChip;
    UMockdevIoctlBase* FBase;
    std::mutex FLock;
    TUsbFault FFault = TUsbFault::None;
    bool FSerialDriverBound = true;
    std::map<UMockdevIoctlClient*, TUrbQueue> FUrbs;
};

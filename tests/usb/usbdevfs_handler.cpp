/*
 * Plays the kernel's side of usbdevfs for one emulated chip, so that libusb's ioctls on the device
 * node get answers. onIoctl takes the lock, handle picks the branch for the request, and the
 * result goes back as the ioctl's return value and errno. A submitted URB is run against the chip
 * at once, then queued with the time from which reap may return it. The queues are kept per
 * client, while the fault and the serial driver's binding are shared by all clients. The driver
 * has to be detached before an interface can be claimed.
 */
#include "usbdevfs_handler.h"

#include "device/host_clock.h"

#include <umockdev.h>

#include <linux/ioctl.h>
#include <linux/usbdevice_fs.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>

namespace {

constexpr char SerialDriver[] = "ftdi_sio";
constexpr std::uint8_t ControlEndpoint = 0x00;
constexpr std::uint8_t DirectionIn = 0x80;
// In a control URB these bytes come first in the buffer and the data stage follows them.
constexpr int SetupBytes = 8;
// What a current kernel offers; without scatter-gather libusb still sends each bulk transfer
// of up to 16 kB as one URB.
constexpr std::uint32_t Capabilities = USBDEVFS_CAP_ZERO_PACKET | USBDEVFS_CAP_BULK_CONTINUATION |
                                       USBDEVFS_CAP_NO_PACKET_SIZE_LIM |
                                       USBDEVFS_CAP_REAP_AFTER_DISCONNECT;

struct TUnref {
    void operator()(UMockdevIoctlData* data) const { g_object_unref(data); }
};
using TData = std::unique_ptr<UMockdevIoctlData, TUnref>;

// The client's memory at the pointer at offset of parent, copied in; nullptr when unreadable.
TData resolve(UMockdevIoctlData* parent, std::size_t offset, std::size_t length) {
    // The null last argument drops the error detail; callers see just the null result and answer
    // EFAULT. What they write into the copy is synced to the client when the ioctl is completed.
    return TData(umockdev_ioctl_data_resolve(parent, offset, length, nullptr));
}

// USB sends words low byte first: the bytes 0x34 0x12 give 0x1234.
std::uint16_t word(const std::uint8_t* bytes) {
    return bytes[0] | (bytes[1] << 8);
}

TSetupPacket setupPacket(const std::uint8_t* bytes) {
    return {bytes[0], bytes[1], word(bytes + 2), word(bytes + 4), word(bytes + 6)};
}

}  // namespace

TUsbdevfsHandler::TUsbdevfsHandler(TEmulatedFt232r& chip)
    : FChip(chip), FBase(umockdev_ioctl_base_new()) {
    g_signal_connect(FBase, "handle-ioctl", G_CALLBACK(onIoctl), this);
    g_signal_connect(FBase, "client-vanished", G_CALLBACK(onClientVanished), this);
}

TUsbdevfsHandler::~TUsbdevfsHandler() {
    // Unref drops just this object's reference, so the base may live on elsewhere; a handler left
    // connected would then be called with a dangling pointer.
    g_signal_handlers_disconnect_by_data(FBase, this);
    g_object_unref(FBase);
}

void TUsbdevfsHandler::setFault(TUsbFault fault) {
    const std::lock_guard lock(FLock);
    FFault = fault;
}

// Back to the state of a chip just plugged in: the serial driver is bound again, so the next
// client must detach it anew, and URBs queued by earlier clients are forgotten.
void TUsbdevfsHandler::reset() {
    const std::lock_guard lock(FLock);
    FFault = TUsbFault::None;
    FSerialDriverBound = true;
    FUrbs.clear();
}

int TUsbdevfsHandler::onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self) {
    auto& handler = *static_cast<TUsbdevfsHandler*>(self);
    const std::lock_guard lock(handler.FLock);
    const TResult result = handler.handle(client, umockdev_ioctl_client_get_request(client),
                                          umockdev_ioctl_client_get_arg(client));
    umockdev_ioctl_client_complete(client, result.value, result.error);
    // TRUE tells umockdev that the request was handled here and needs no other handler.
    return TRUE;
}

void TUsbdevfsHandler::onClientVanished(UMockdevIoctlBase*, UMockdevIoctlClient* client,
                                        void* self) {
    auto& handler = *static_cast<TUsbdevfsHandler*>(self);
    const std::lock_guard lock(handler.FLock);
    handler.FUrbs.erase(client);
}

TUsbdevfsHandler::TResult TUsbdevfsHandler::handle(UMockdevIoctlClient* client,
                                                   unsigned long request, UMockdevIoctlData* arg) {
    // The first request of a client creates its empty queue; onClientVanished removes it.
    TUrbQueue& urbs = FUrbs[client];
    // Finished URBs can still be reaped from a vanished device; everything else fails.
    if (request == USBDEVFS_REAPURBNDELAY) return reap(urbs, arg);
    if (FFault == TUsbFault::Unplugged) return {-1, ENODEV};
    switch (request) {
        case USBDEVFS_GET_CAPABILITIES:
            return capabilities(arg);
        case USBDEVFS_GETDRIVER:
            return driver(arg);
        case USBDEVFS_IOCTL:
            return driverControl(arg);
        case USBDEVFS_CLAIMINTERFACE:
            return claim(arg);
        case USBDEVFS_RELEASEINTERFACE:
            // Releasing does not bind the serial driver again, so a later claim succeeds without
            // another detach.
            return {0, 0};
        case USBDEVFS_SUBMITURB:
            return submit(urbs, arg);
        case USBDEVFS_DISCARDURB:
            return discard(urbs, arg);
        default:
            return {-1, ENOTTY};
    }
}

TUsbdevfsHandler::TResult TUsbdevfsHandler::capabilities(UMockdevIoctlData* arg) {
    const TData caps = resolve(arg, 0, sizeof(std::uint32_t));
    if (!caps) return {-1, EFAULT};
    std::memcpy(caps->data, &Capabilities, sizeof Capabilities);
    return {0, 0};
}

TUsbdevfsHandler::TResult TUsbdevfsHandler::driver(UMockdevIoctlData* arg) {
    const TData data = resolve(arg, 0, sizeof(usbdevfs_getdriver));
    if (!data) return {-1, EFAULT};
    auto* query = reinterpret_cast<usbdevfs_getdriver*>(data->data);
    if (query->interface != ft232r::InterfaceNumber) return {-1, EINVAL};
    // ENODATA is how usbdevfs says that no driver holds the interface.
    if (!FSerialDriverBound) return {-1, ENODATA};
    std::strcpy(query->driver, SerialDriver);
    return {0, 0};
}

TUsbdevfsHandler::TResult TUsbdevfsHandler::driverControl(UMockdevIoctlData* arg) {
    const TData data = resolve(arg, 0, sizeof(usbdevfs_ioctl));
    if (!data) return {-1, EFAULT};
    const auto* command = reinterpret_cast<const usbdevfs_ioctl*>(data->data);
    if (command->ioctl_code != static_cast<int>(USBDEVFS_DISCONNECT)) return {-1, ENOTTY};
    if (command->ifno != ft232r::InterfaceNumber) return {-1, EINVAL};
    // Checked before the fault, so a detach when nothing is bound gives ENODATA even under
    // DetachForbidden.
    if (!FSerialDriverBound) return {-1, ENODATA};
    if (FFault == TUsbFault::DetachForbidden) return {-1, EPERM};
    FSerialDriverBound = false;
    return {0, 0};
}

TUsbdevfsHandler::TResult TUsbdevfsHandler::claim(UMockdevIoctlData* arg) {
    const TData data = resolve(arg, 0, sizeof(unsigned int));
    if (!data) return {-1, EFAULT};
    if (*reinterpret_cast<const unsigned int*>(data->data) != ft232r::InterfaceNumber) {
        return {-1, ENOENT};
    }
    // ClaimRefused keeps the interface busy even after the serial driver was detached.
    if (FSerialDriverBound || FFault == TUsbFault::ClaimRefused) return {-1, EBUSY};
    return {0, 0};
}

TUsbdevfsHandler::TResult TUsbdevfsHandler::submit(TUrbQueue& urbs, UMockdevIoctlData* arg) {
    const TData urbData = resolve(arg, 0, sizeof(usbdevfs_urb));
    if (!urbData) return {-1, EFAULT};
    auto& urb = *reinterpret_cast<usbdevfs_urb*>(urbData->data);
    // Must precede the cast below, which would turn a negative length into a huge size.
    if (urb.buffer_length < 0) return {-1, EINVAL};
    // Resolving also redirects urb.buffer to the local copy, which is why the transfer functions
    // can use that pointer directly.
    const TData buffer = resolve(urbData.get(), offsetof(usbdevfs_urb, buffer),
                                 static_cast<std::size_t>(urb.buffer_length));
    if (!buffer) return {-1, EFAULT};

    urb.status = 0;
    urb.actual_length = 0;
    const long long nowNs = HostClockNs();
    if (isControl(urb)) {
        control(urb, nowNs);
        urbs.finish(urbData.get(), nowNs);
    } else if (isBulk(urb, ft232r::BulkOutEndpoint)) {
        if (FFault == TUsbFault::UnplugAtBulkOut) {
            // The fault turns into a lasting unplug: this write and later requests get ENODEV,
            // except that finished URBs can still be reaped.
            FFault = TUsbFault::Unplugged;
            return {-1, ENODEV};
        }
        if (FFault == TUsbFault::BulkOutHangs) {
            // The submission succeeds, but the URB gets no finishing time and the chip never sees
            // its bytes.
            urbs.hold(urbData.get());
        } else {
            urbs.finish(urbData.get(), bulkOut(urb, nowNs));
        }
    } else if (isBulk(urb, ft232r::BulkInEndpoint)) {
        bulkIn(urb);
        urbs.finish(urbData.get(), nowNs);
    } else {
        return {-1, EINVAL};
    }
    return {0, 0};
}

// The size check comes first because setupPacket reads eight bytes. A request with a length of 2
// needs a buffer of at least 10; with 9 it is rejected and submit answers EINVAL.
bool TUsbdevfsHandler::isControl(const usbdevfs_urb& urb) {
    if (urb.type != USBDEVFS_URB_TYPE_CONTROL || urb.endpoint != ControlEndpoint) return false;
    return urb.buffer_length >= SetupBytes &&
           setupPacket(static_cast<const std::uint8_t*>(urb.buffer)).length <=
               urb.buffer_length - SetupBytes;
}

bool TUsbdevfsHandler::isBulk(const usbdevfs_urb& urb, std::uint8_t endpoint) {
    return urb.type == USBDEVFS_URB_TYPE_BULK && urb.endpoint == endpoint;
}

void TUsbdevfsHandler::control(usbdevfs_urb& urb, long long nowNs) {
    auto* bytes = static_cast<std::uint8_t*>(urb.buffer);
    const TSetupPacket setup = setupPacket(bytes);
    std::vector<std::uint8_t> reply;
    const bool stalled = FFault == TUsbFault::BitModeStalls && TFt232rControl::IsSetBitMode(setup);
    // A stall is reported in the URB's status while the ioctl itself succeeds. For the injected
    // one the chip is not asked, so its bit mode stays as it was.
    if (stalled || !FChip.control(setup, reply, nowNs)) {
        urb.status = -EPIPE;
    } else if ((setup.requestType & DirectionIn) != 0) {
        // The reply must fit in setup.length, the room isControl checked for. The actual length
        // leaves out the setup bytes.
        std::memcpy(bytes + SetupBytes, reply.data(), reply.size());
        urb.actual_length = static_cast<int>(reply.size());
    } else {
        urb.actual_length = setup.length;
    }
}

// Returns the time from which the URB can be reaped: the chip's own answer, or now for a stall,
// which passes no bytes on and leaves the actual length 0.
long long TUsbdevfsHandler::bulkOut(usbdevfs_urb& urb, long long nowNs) {
    if (FFault == TUsbFault::BulkOutStalls) {
        urb.status = -EPIPE;
        return nowNs;
    }
    urb.actual_length = urb.buffer_length;
    return FChip.bulkOut(static_cast<const std::uint8_t*>(urb.buffer),
                         static_cast<std::size_t>(urb.buffer_length), nowNs);
}

void TUsbdevfsHandler::bulkIn(usbdevfs_urb& urb) {
    // Nothing is received in bit-bang mode: each packet is just the two status bytes.
    const std::vector<std::uint8_t> status = TFt232rControl::StatusBytes();
    // A shorter buffer gets what fits: one byte of room takes just the first status byte.
    const std::size_t length = std::min<std::size_t>(status.size(), urb.buffer_length);
    std::memcpy(urb.buffer, status.data(), length);
    urb.actual_length = static_cast<int>(length);
}

TUsbdevfsHandler::TResult TUsbdevfsHandler::reap(TUrbQueue& urbs, UMockdevIoctlData* arg) {
    const TData urb(urbs.takeReady(HostClockNs()));
    // EAGAIN means nothing is finished yet and the client may ask again; after an unplug, ENODEV
    // ends the waiting once no finished URB is left.
    if (!urb) return {-1, FFault == TUsbFault::Unplugged ? ENODEV : EAGAIN};
    const TData pointer = resolve(arg, 0, sizeof(void*));
    if (!pointer) return {-1, EFAULT};
    // The client gets back the address of its own URB, by which it recognises the transfer.
    umockdev_ioctl_data_set_ptr(pointer.get(), 0, urb.get());
    return {0, 0};
}

TUsbdevfsHandler::TResult TUsbdevfsHandler::discard(TUrbQueue& urbs, UMockdevIoctlData* arg) {
    // The argument is the URB's address itself.
    unsigned long address = 0;
    // Unlike the other requests, nothing is resolved here: the raw argument value is compared with
    // the queued URBs.
    std::memcpy(&address, arg->data, sizeof address);
    if (!urbs.discard(address, HostClockNs())) return {-1, EINVAL};
    return {0, 0};
}

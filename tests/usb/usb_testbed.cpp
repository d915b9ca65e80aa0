/*
 * Turns chip identities into USB devices that libusb can enumerate and open inside a umockdev
 * testbed. Plugging in creates the device, which ties a chip to its ioctl handler, and then passes
 * it to add, which attaches the handler to the node path and feeds umockdev a text record of the
 * device. Unplugging takes both away again but keeps the object in the list, so its reference
 * stays valid and plugBack can register it a second time under the same number and paths. Chip and
 * handler both take their time from HostClockNs.
 */
#include "usb_testbed.h"

#include "device/host_clock.h"

#include <umockdev.h>

#include <sys/stat.h>
#include <QByteArray>
#include <QString>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int BusNumber = 1;
constexpr int FirstDeviceNumber = 2;  // 1 is the root hub
constexpr char HubPath[] = "/devices/pci0000:00/0000:00:14.0/usb1/";
constexpr char FullSpeedMbps[] = "12";

// Pads with zeros on the left: 2 at width 3 gives "002", the form used in node paths, BUSNUM and
// DEVNUM.
QString padded(int value, int width) {
    return QString::number(value).rightJustified(width, '0');
}

// The device's place on the hub, which names its sysfs directory: 1-1 for device 2, ...
QString portName(int deviceNumber) {
    return QString("%1-%2").arg(BusNumber).arg(deviceNumber - FirstDeviceNumber + 1);
}

// Lower case without leading zeros, as the kernel writes PRODUCT: 0x0403 gives "403".
QString hex(std::uint16_t value) {
    return QString::number(value, 16);
}

// The udev record of a device: libusb finds it by DEVNAME, reads its descriptors and active
// configuration from sysfs, and opens the node, which umockdev hands to the handler.
QByteArray record(const ft232r::TIdentity& identity, int deviceNumber, const QString& node) {
    const std::vector<std::uint8_t> descriptors = ft232r::SysfsDescriptors();
    // An "H:" line carries a binary attribute as hex digits, so the raw descriptor bytes are
    // converted first.
    const QByteArray descriptorHex = QByteArray(reinterpret_cast<const char*>(descriptors.data()),
                                                static_cast<qsizetype>(descriptors.size()))
                                         .toHex();
    const QStringList lines = {
        "P: " + QString(HubPath) + portName(deviceNumber),
        "N: " + node.mid(QString("/dev/").size()),
        "E: SUBSYSTEM=usb",
        "E: DEVTYPE=usb_device",
        "E: DRIVER=usb",
        "E: DEVNAME=" + node,
        "E: BUSNUM=" + padded(BusNumber, 3),
        "E: DEVNUM=" + padded(deviceNumber, 3),
        "E: PRODUCT=" +
            QString("%1/%2/%3")
                .arg(hex(ft232r::VendorId), hex(ft232r::ProductId), hex(ft232r::DeviceRelease)),
        // Attribute values end in a newline, as the kernel's do.
        "A: busnum=" + QString::number(BusNumber) + "\\n",
        "A: devnum=" + QString::number(deviceNumber) + "\\n",
        "A: bConfigurationValue=" + QString::number(ft232r::ConfigurationValue) + "\\n",
        "A: speed=" + QString(FullSpeedMbps) + "\\n",
        "A: product=" + QString::fromStdString(identity.description) + "\\n",
        "A: serial=" + QString::fromStdString(identity.serialNumber) + "\\n",
        "H: descriptors=" + QString::fromLatin1(descriptorHex),
    };
    return (lines.join('\n') + '\n').toUtf8();
}

// Takes over the error: its text is copied into the message before the error is freed.
[[noreturn]] void fail(const char* what, GError* error) {
    const std::string message = std::string(what) + ": " + error->message;
    g_error_free(error);
    throw std::runtime_error(message);
}

}  // namespace

// FKernel keeps a reference to FChip, so FChip has to stay declared first. Device 2 gets the node
// /dev/bus/usb/001/002 and a sysfs path ending in usb1/1-1; that path starts with /sys, while the
// record's "P:" line leaves it out.
TEmulatedUsbDevice::TEmulatedUsbDevice(ft232r::TIdentity identity, int deviceNumber,
                                       int clockFactor, const QString& moduleName)
    : FChip(std::move(identity), clockFactor, HostClockNs(), moduleName),
      FKernel(FChip),
      FDeviceNumber(deviceNumber),
      FDeviceNode(QString("/dev/bus/usb/%1/%2")
                      .arg(padded(BusNumber, 3), padded(deviceNumber, 3))
                      .toStdString()),
      FSysfsPath(("/sys" + QString(HubPath) + portName(deviceNumber)).toStdString()) {}

TUsbTestbed::TUsbTestbed() : FTestbed(umockdev_testbed_new()) {}

// This body runs before FDevices is destroyed, so the handlers are still alive while the testbed
// lets go of them.
TUsbTestbed::~TUsbTestbed() {
    // The testbed goes first: it stops calling the handlers and removes its directory.
    g_object_unref(FTestbed);
}

bool TUsbTestbed::Reachable() {
    return umockdev_in_mock_environment();
}

TEmulatedUsbDevice& TUsbTestbed::plugIn(ft232r::TIdentity identity, int clockFactor,
                                        const QString& moduleName) {
    // The list never shrinks, so numbers are not reused: the first device is 2, the second 3, even
    // if the first was unplugged meanwhile.
    const int deviceNumber = FirstDeviceNumber + static_cast<int>(FDevices.size());
    // A std::list never moves its elements, which keeps earlier references, and the handler's
    // reference to its chip, valid as devices are added.
    TEmulatedUsbDevice& device =
        FDevices.emplace_back(std::move(identity), deviceNumber, clockFactor, moduleName);
    add(device);
    return device;
}

void TUsbTestbed::unplug(TEmulatedUsbDevice& device) {
    // Set before the removal, so that a client with the node still open gets ENODEV from here on.
    device.setFault(TUsbFault::Unplugged);
    umockdev_testbed_remove_device(FTestbed, device.FSysfsPath.c_str());
    umockdev_testbed_detach_ioctl(FTestbed, device.FDeviceNode.c_str(), nullptr);
}

void TUsbTestbed::plugBack(TEmulatedUsbDevice& device) {
    // Clears the Unplugged fault and binds the serial driver again, so the client has to detach it
    // once more before claiming.
    device.FKernel.reset();
    device.FChip.powerUp(HostClockNs());
    add(device);
}

std::string TUsbTestbed::nodeFile(const TEmulatedUsbDevice& device) const {
    // The caller owns the returned string, hence the g_free once the path is built.
    char* root = umockdev_testbed_get_root_dir(FTestbed);
    const std::string node = root + device.FDeviceNode;
    g_free(root);
    return node;
}

void TUsbTestbed::makeUnopenable(TEmulatedUsbDevice& device) {
    const std::string node = nodeFile(device);
    // Only the node file goes; the sysfs entry stays, so enumeration still finds the device.
    if (std::remove(node.c_str()) != 0) throw std::runtime_error("cannot remove " + node);
}

void TUsbTestbed::denyAccess(TEmulatedUsbDevice& device) {
    const std::string node = nodeFile(device);
    if (chmod(node.c_str(), 0) != 0) throw std::runtime_error("cannot chmod " + node);
}

void TUsbTestbed::add(TEmulatedUsbDevice& device) {
    // The handler must be in place before the node appears.
    GError* error = nullptr;
    if (!umockdev_testbed_attach_ioctl(FTestbed, device.FDeviceNode.c_str(), device.FKernel.base(),
                                       &error)) {
        fail("umockdev cannot attach the handler", error);
    }
    const QByteArray text = record(device.FChip.identity(), device.FDeviceNumber,
                                   QString::fromStdString(device.FDeviceNode));
    if (!umockdev_testbed_add_from_string(FTestbed, text.constData(), &error)) {
        fail("umockdev cannot add the device", error);
    }
}

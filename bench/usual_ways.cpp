/*
 * Sends controller bytes through libftdi1 as pairs of nibbles, each strobed by E, and differs
 * between the two ways only in how the four port bytes are grouped and what follows them. open()
 * has to succeed before send() or setBacklight(). The backlight bit is kept between calls and
 * merged into each port byte, so sending text leaves the light as it was.
 */
#include "usual_ways.h"

#include "device/cable_wiring.h"
#include "display/bitbang_encoder.h"

#include <ftdi.h>

#include <chrono>
#include <thread>

namespace {

constexpr std::chrono::microseconds ClassicSleep{40};
constexpr std::uint8_t AllOutputs = 0xFF;
constexpr int NibbleBits = 4;
// The usual ways know the tool's own cable only.
constexpr TCableWiring OwnCable = DefaultCableWiring();

}  // namespace

TUsualWayLcd::TUsualWayLcd(TUsualWay way)
    : FWay(way),
      FContext(ftdi_new()),
      FBacklightOff(bitbang::InitialPortImage(OwnCable) & OwnCable.backlightLine()) {}

// The context holds the USB handle, so it is closed before the context is freed.
TUsualWayLcd::~TUsualWayLcd() {
    if (FOpen) ftdi_usb_close(FContext);
    ftdi_free(FContext);
}

bool TUsualWayLcd::open(const char* description, std::uint32_t baud) {
    // Vendor and product of the FT232R.
    FOpen = ftdi_usb_open_desc(FContext, 0x0403, 0x6001, description, nullptr) == 0;
    // FOpen tells only that the USB open worked: when the rate or mode fails, the destructor still
    // closes the chip.
    return FOpen && ftdi_set_baudrate(FContext, static_cast<int>(baud)) == 0 &&
           ftdi_set_bitmode(FContext, AllOutputs, BITMODE_BITBANG) == 0;
}

bool TUsualWayLcd::send(const std::vector<TControllerByte>& bytes) {
    for (const TControllerByte& byte : bytes) {
        const auto base = static_cast<std::uint8_t>(
            FBacklightOff | (byte.data ? OwnCable.registerSelectLine() : 0));
        const auto high = static_cast<std::uint8_t>(base | (byte.value & OwnCable.dataLines()));
        // The shift moves the low nibble up to where the high one was: 0x41 becomes 0x410, and the
        // cast keeps 0x10.
        const auto low = static_cast<std::uint8_t>(base | (byte.value << NibbleBits));
        // The controller takes a nibble as E falls, so the byte with E low repeats the same data
        // and register select.
        const std::uint8_t port[] = {static_cast<std::uint8_t>(high | OwnCable.enableLine()), high,
                                     static_cast<std::uint8_t>(low | OwnCable.enableLine()), low};
        if (FWay == TUsualWay::FourBytesAndSleep) {
            if (!write(port, sizeof port)) return false;
            std::this_thread::sleep_for(ClassicSleep);
        } else {
            for (const std::uint8_t b : port) {
                // Stops at the first failure, which can leave the controller with half a byte.
                if (!write(&b, 1)) return false;
            }
        }
    }
    return true;
}

bool TUsualWayLcd::setBacklight(bool on) {
    // The line is high for off. The new state is kept even when the write below fails, and later
    // sends carry it.
    FBacklightOff = on ? 0 : OwnCable.backlightLine();
    const std::uint8_t port = FBacklightOff;
    return write(&port, 1);
}

bool TUsualWayLcd::write(const std::uint8_t* bytes, int count) {
    // libftdi1 returns the bytes written or a negative error, so a short write is a failure too.
    return ftdi_write_data(FContext, bytes, count) == count;
}

// The two usual ways other tools drive an HD44780 on an FT232 in bit-bang mode, through
// libftdi1 directly, from the same controller bytes the display component sends:
// - the classic LCD daemon's FTDI connection: one USB write of four port bytes per controller
//   byte (each nibble with E high, then low), and a 40 us host sleep after each;
// - one single-byte USB write per port byte of the same four, the USB round trip as the delay.
#pragma once

#include "support/controller_bytes.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

struct ftdi_context;

enum class TUsualWay { FourBytesAndSleep, BytePerWrite };

class TUsualWayLcd {
  public:
    explicit TUsualWayLcd(TUsualWay way);
    TUsualWayLcd(const TUsualWayLcd&) = delete;
    TUsualWayLcd& operator=(const TUsualWayLcd&) = delete;
    ~TUsualWayLcd();

    // Opens the chip by description and sets the rate and bit-bang mode; false on failure.
    bool open(const char* description, std::uint32_t baud);
    // Each false when a write failed.
    bool send(const std::vector<TControllerByte>& bytes);
    bool setBacklight(bool on);

  private:
    bool write(const std::uint8_t* bytes, int count);

    const TUsualWay FWay;
    ftdi_context* FContext;
    bool FOpen = false;
    std::uint8_t FBacklightOff;
};

// The chain's link that keeps one program at a time on a chip: each open takes the chip's lock
// (chip_lock/), held until the close, so that two programs' streams never mix on the module,
// each assuming the controller's state it left. An open that finds another program holding the
// chip waits for it a while, then fails naming that program's PID.
#pragma once

#include "chip_lock/process_lock.h"
#include "device/forwarding_backend.h"

#include <QByteArray>
#include <map>

class TChipOwnerBackend final : public TForwardingBackend {
  public:
    // How long an open waits for the program that has the chip to close it: an announcement
    // or an ftlcd-send run is over well within it.
    static constexpr int BusyWaitMs = 2000;

    // base names the chip behind inner (UsbChip, SimulatedChip), so that the simulated chip and a
    // real one of the same name are two chips.
    TChipOwnerBackend(TFtBackend& inner, QByteArray base)
        : TForwardingBackend(inner), FBase(std::move(base)) {}

    TFtFailure open(TDeviceOpenBy by, const QByteArray& name, TFtHandle& handle) override;
    void close(TFtHandle handle) override;

  private:
    struct TOwned {
        QByteArray key;
        TProcessLock lock;
    };

    QByteArray keyOf(TDeviceOpenBy by, const QByteArray& name) const;
    bool owns(const QByteArray& key) const;

    const QByteArray FBase;
    std::map<TFtHandle, TOwned> FOwned;
};

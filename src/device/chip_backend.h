// What the backends that stand for a chip (the real one, the simulated one) share: the one
// record of the last failure. A run drives one chip at a time, so the record is kept once,
// here, where failures happen; the decorators of the chain and the chip API keep no copy,
// and FtLastFailure() reads it.
#pragma once

#include "device/ft_failure.h"
#include "device/u_ft32bbapi.h"

#include <utility>

class TChipBackend : public TFtBackend {
  public:
    // The last call of any chip that failed; TFtError::None until one has. A success leaves
    // it as it is: it is only meaningful right after a failure.
    static const TFtFailure& lastFailure() { return LastFailure; }

  protected:
    // Keeps the failure as the last one and returns false.
    static bool fail(TFtFailure failure) {
        LastFailure = std::move(failure);
        return false;
    }
    // A call for a handle that names no open device.
    static bool failNotOpen(TFtHandle handle) {
        return fail(
            {TFtError::NotOpen, QStringLiteral("no device is open as handle %1").arg(handle)});
    }

  private:
    static TFtFailure LastFailure;
};

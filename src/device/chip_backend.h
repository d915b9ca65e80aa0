// What the backends that stand for a chip (the real one, the simulated one) share: they keep
// the reason of their last failure for lastError().
#pragma once

#include "device/u_ft32bbapi.h"

#include <QString>

class TChipBackend : public TFtBackend {
  public:
    QString lastError() const override { return FLastError; }

  protected:
    // Keeps reason as the last failure's and returns false.
    bool fail(const QString& reason) {
        FLastError = reason;
        return false;
    }
    // A call for a handle that names no open device.
    bool failNotOpen(TFtHandle handle) {
        return fail(QStringLiteral("no device is open as handle %1").arg(handle));
    }

  private:
    QString FLastError;
};

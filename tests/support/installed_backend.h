// Installs a backend as the chip API's for the life of a test, as the backend chain does for
// a run.
#pragma once

#include "device/u_ft32bbapi.h"

class TInstalledBackend {
  public:
    explicit TInstalledBackend(TFtBackend& backend) { FtSetBackend(&backend); }
    TInstalledBackend(const TInstalledBackend&) = delete;
    TInstalledBackend& operator=(const TInstalledBackend&) = delete;
    ~TInstalledBackend() { FtSetBackend(nullptr); }
};

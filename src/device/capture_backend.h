// Records every call that passes through to another backend, one capture record a line
// (capture_record.h), so a display session can be looked at (or replayed) afterwards without
// a logic analyser.
#pragma once

#include "device/capture_record.h"
#include "device/forwarding_backend.h"

#include <QString>
#include <cstdio>
#include <memory>

class TCaptureBackend final : public TForwardingBackend {
  public:
    // Opens (appends to) path; returns nullptr and sets error when it cannot be opened. Each
    // open's record names wiring, the cable the display drives through this chain, and module,
    // the module the display is set up for (empty when the program does not know it).
    static std::unique_ptr<TCaptureBackend> create(
        const QString& path, TFtBackend& inner, QString& error,
        const TCableWiring& wiring = DefaultCableWiring(), const QString& module = {});
    ~TCaptureBackend() override;

    TFtFailure open(TDeviceOpenBy by, const QByteArray& name, TFtHandle& handle) override;
    void close(TFtHandle handle) override;
    TFtFailure write(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count) override;
    TFtFailure setBaudRate(TFtHandle handle, std::uint32_t baud) override;
    TFtFailure setBitBangMode(TFtHandle handle, std::uint8_t mask) override;

    // The first failure to write or flush the file (disk full, say), empty while there is
    // none. Records after it are not written: a capture with a hole would replay wrongly.
    QString error() const { return FError; }

  private:
    TCaptureBackend(std::FILE* file, const QString& path, TFtBackend& inner,
                    const TCableWiring& wiring, const QString& module);
    // Writes the line and flushes it, so a capture survives a crash.
    void record(const TCaptureRecord& record);

    std::FILE* FFile;
    QString FPath;
    QString FError;
    TCableWiring FWiring;
    QString FModule;
};

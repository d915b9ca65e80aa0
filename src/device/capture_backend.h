// Records every call that passes through to another backend, one JSON object a line, so a
// display session can be looked at (or replayed) afterwards without a logic analyser.
#pragma once

#include "device/u_ft32bbapi.h"

#include <QString>
#include <cstdio>
#include <memory>

class TCaptureBackend final : public TFtBackend {
  public:
    // Opens (appends to) path; returns nullptr and sets error when it cannot be written.
    static std::unique_ptr<TCaptureBackend> create(const QString& path, TFtBackend& inner,
                                                   QString& error);
    ~TCaptureBackend() override;

    bool open(TFtOpenBy by, const QByteArray& name, TFtHandle& handle) override;
    void close(TFtHandle handle) override;
    bool write(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count) override;
    bool setBaudRate(TFtHandle handle, std::uint32_t baud) override;
    bool setBitBangMode(TFtHandle handle, std::uint8_t mask) override;

  private:
    TCaptureBackend(std::FILE* file, TFtBackend& inner);
    // Writes "{"t":NS,<fields>}" and flushes, so a capture survives a crash.
    void record(long long t, const QByteArray& fields);

    std::FILE* FFile;
    TFtBackend& FInner;
};

// The monotonic clock the capture's "t" is read from, in nanoseconds.
long long CaptureClockNs();

// name as a JSON string literal. Bytes are taken one for one as U+0000..U+00FF, so any byte
// string survives the round trip; quotes, backslashes and control bytes are escaped.
QByteArray JsonByteString(const QByteArray& name);

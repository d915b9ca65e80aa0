/*
 * Forwards device calls to an inner backend and appends a record of each to a capture file. The
 * overrides take the time first, forward the call, then record it with its result, so a record's
 * time is the start of its call. The caller gets the inner backend's result, whatever happens to
 * the file. The first write error is kept in FError and ends the recording.
 */
#include "device/capture_backend.h"

#include "device/host_clock.h"

#include <cerrno>
#include <cstring>

namespace {

using TOp = TCaptureRecord::TOp;

// Told on standard error only, which keeps English.
QString writeError(const QString& path) {
    // Reads errno, so call it straight after the failed file operation, before anything else can
    // change it.
    return QStringLiteral("cannot write the capture file %1: %2")
        .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
}

}  // namespace

std::unique_ptr<TCaptureBackend> TCaptureBackend::create(const QString& path, TFtBackend& inner,
                                                         QString& error, const TCableWiring& wiring,
                                                         const QString& module) {
    // Append mode keeps the records already in the file and adds the new ones after them.
    std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "a");
    if (file == nullptr) {
        error = writeError(path);
        return nullptr;
    }
    return std::unique_ptr<TCaptureBackend>(new TCaptureBackend(file, path, inner, wiring, module));
}

TCaptureBackend::TCaptureBackend(std::FILE* file, const QString& path, TFtBackend& inner,
                                 const TCableWiring& wiring, const QString& module)
    : TForwardingBackend(inner), FFile(file), FPath(path), FWiring(wiring), FModule(module) {}

TCaptureBackend::~TCaptureBackend() {
    std::fclose(FFile);
}

void TCaptureBackend::record(const TCaptureRecord& record) {
    // After one failure nothing more is written, so the capture has no gap with later records
    // behind it.
    if (!FError.isEmpty()) return;
    const QByteArray line = FormatCaptureRecord(record) + '\n';
    // Cleared so that a failure which sets no errno isn't reported with the reason of some earlier
    // call.
    errno = 0;
    const std::size_t written =
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), FFile);
    // Flushing after each record hands it to the system before the device call returns, so it
    // outlives a crash of the program. It also brings out errors that fwrite's buffering would
    // hide until later.
    if (written != static_cast<std::size_t>(line.size()) || std::fflush(FFile) != 0) {
        FError = writeError(FPath);
    }
}

TFtFailure TCaptureBackend::open(TDeviceOpenBy by, const QByteArray& name, TFtHandle& handle) {
    // Only the open record carries the wiring and the module.
    TCaptureRecord call{.t = HostClockNs(),
                        .op = TOp::Open,
                        .by = by,
                        .name = name,
                        .wiring = FWiring,
                        .module = FModule};
    TFtFailure failure = TForwardingBackend::open(by, name, handle);
    call.ok = !failure.failed();
    // The handle is known only after the inner open; a failed one is recorded as NoDevice, not as
    // whatever the caller's variable holds.
    call.handle = call.ok ? handle : NoDevice;
    record(call);
    return failure;
}

void TCaptureBackend::close(TFtHandle handle) {
    // The inner close reports no result, so ok keeps its default here.
    const TCaptureRecord call{.t = HostClockNs(), .op = TOp::Close, .handle = handle};
    TForwardingBackend::close(handle);
    record(call);
}

TFtFailure TCaptureBackend::write(TFtHandle handle, const std::uint8_t* bytes,
                                  std::uint32_t count) {
    TCaptureRecord call{
        .t = HostClockNs(),
        .op = TOp::Write,
        .handle = handle,
        // The caller's bytes, not a copy: the record is written before this call returns.
        .data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes),
                                        static_cast<qsizetype>(count))};
    TFtFailure failure = TForwardingBackend::write(handle, bytes, count);
    // A failed write is recorded too, with all the bytes it was asked to send and ok false.
    call.ok = !failure.failed();
    record(call);
    return failure;
}

TFtFailure TCaptureBackend::setBaudRate(TFtHandle handle, std::uint32_t baud) {
    // This is the rate asked for, recorded even when the inner backend refuses it.
    TCaptureRecord call{.t = HostClockNs(), .op = TOp::Baud, .handle = handle, .baud = baud};
    TFtFailure failure = TForwardingBackend::setBaudRate(handle, baud);
    call.ok = !failure.failed();
    record(call);
    return failure;
}

TFtFailure TCaptureBackend::setBitBangMode(TFtHandle handle, std::uint8_t mask) {
    TCaptureRecord call{.t = HostClockNs(), .op = TOp::BitMode, .handle = handle, .mask = mask};
    TFtFailure failure = TForwardingBackend::setBitBangMode(handle, mask);
    call.ok = !failure.failed();
    record(call);
    return failure;
}

#include "device/capture_backend.h"

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

QByteArray boolText(bool value) {
    return value ? "true" : "false";
}

QByteArray number(long long value) {
    return QByteArray::number(value);
}

}  // namespace

long long CaptureClockNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

QByteArray JsonByteString(const QByteArray& name) {
    QByteArray out = "\"";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            out += "\\u00" + QByteArray::number(byte, 16).rightJustified(2, '0');
        } else {
            out += c;
        }
    }
    return out + '"';
}

std::unique_ptr<TCaptureBackend> TCaptureBackend::create(const QString& path, TFtBackend& inner,
                                                         QString& error) {
    std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "a");
    if (file == nullptr) {
        error = QStringLiteral("cannot write the capture file %1: %2")
                    .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    return std::unique_ptr<TCaptureBackend>(new TCaptureBackend(file, inner));
}

TCaptureBackend::TCaptureBackend(std::FILE* file, TFtBackend& inner) : FFile(file), FInner(inner) {}

TCaptureBackend::~TCaptureBackend() {
    std::fclose(FFile);
}

void TCaptureBackend::record(long long t, const QByteArray& fields) {
    const QByteArray line = "{\"t\":" + number(t) + ',' + fields + "}\n";
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), FFile);
    std::fflush(FFile);
}

bool TCaptureBackend::open(TFtOpenBy by, const QByteArray& name, TFtHandle& handle) {
    const long long t = CaptureClockNs();
    const bool ok = FInner.open(by, name, handle);
    const QByteArray byText = by == TFtOpenBy::Description ? "description" : "serial";
    record(t, "\"op\":\"open\",\"by\":\"" + byText + "\",\"name\":" + JsonByteString(name) +
                  ",\"ok\":" + boolText(ok) + ",\"handle\":" + number(ok ? handle : NoDevice));
    return ok;
}

void TCaptureBackend::close(TFtHandle handle) {
    const long long t = CaptureClockNs();
    FInner.close(handle);
    record(t, "\"op\":\"close\",\"handle\":" + number(handle));
}

bool TCaptureBackend::write(TFtHandle handle, const std::uint8_t* bytes, std::uint32_t count) {
    const long long t = CaptureClockNs();
    const bool ok = FInner.write(handle, bytes, count);
    const QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(count))
            .toHex();
    record(t, "\"op\":\"write\",\"handle\":" + number(handle) + ",\"data\":\"" + data +
                  "\",\"failed\":" + boolText(!ok));
    return ok;
}

bool TCaptureBackend::setBaudRate(TFtHandle handle, std::uint32_t baud) {
    const long long t = CaptureClockNs();
    const bool ok = FInner.setBaudRate(handle, baud);
    record(t, "\"op\":\"baud\",\"handle\":" + number(handle) + ",\"baud\":" + number(baud) +
                  ",\"ok\":" + boolText(ok));
    return ok;
}

bool TCaptureBackend::setBitBangMode(TFtHandle handle, std::uint8_t mask) {
    const long long t = CaptureClockNs();
    const bool ok = FInner.setBitBangMode(handle, mask);
    record(t, "\"op\":\"bitmode\",\"handle\":" + number(handle) + ",\"mask\":" + number(mask) +
                  ",\"ok\":" + boolText(ok));
    return ok;
}

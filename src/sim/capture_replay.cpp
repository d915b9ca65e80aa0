/*
 * Turns a recorded capture into either a list of records or an emulated module that has lived
 * through them. Both ways pull records from a TCaptureReader one at a time and stop at the first
 * fault. ReplayCapture creates the module when the first record arrives, since that record
 * supplies the power-on time and perhaps the module name, then passes every record to FeedCapture
 * in file order.
 */
#include "sim/capture_replay.h"

#include "sim/capture_reader.h"

#include <QFile>

namespace {

using TOp = TCaptureRecord::TOp;

QString CannotRead(const QString& path, const QString& reason) {
    return "cannot read the capture file " + path + ": " + reason;
}

}  // namespace

bool ReadCapture(QIODevice& input, std::vector<TCaptureRecord>& records, QString& error) {
    records.clear();
    TCaptureReader reader(input);
    for (;;) {
        switch (reader.next(error)) {
            case TCaptureReader::TResult::End:
                return true;
            case TCaptureReader::TResult::Malformed:
            case TCaptureReader::TResult::Unreadable:
                // Drops what was read before the fault, so a caller gets the whole capture or
                // nothing.
                records.clear();
                return false;
            case TCaptureReader::TResult::Record:
                records.push_back(reader.record());
                break;
        }
    }
}

void FeedCapture(const TCaptureRecord& record, TLcdModule& module) {
    if (!record.ok) return;
    switch (record.op) {
        case TOp::Open:
            module.setWiring(record.wiring);
            break;
        case TOp::Close:
            break;
        case TOp::Write:
            module.write(reinterpret_cast<const std::uint8_t*>(record.data.constData()),
                         static_cast<std::size_t>(record.data.size()), record.t);
            break;
        case TOp::Baud:
            module.setBaudRate(record.baud, record.t);
            break;
        case TOp::BitMode:
            // A recorded call carries only the mask, so the mode is always asynchronous bit-bang
            // here.
            module.setBitMode(TFt232Port::AsyncBitBangMode, record.mask, record.t);
            break;
    }
}

std::unique_ptr<TLcdModule> ReplayCapture(const QString& path,
                                          const std::optional<QString>& moduleName, int clockFactor,
                                          QString& error) {
    QFile file(path);
    // Read in the reader's own blocks, not through a buffer of QIODevice's as well.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        error = CannotRead(path, file.errorString());
        return nullptr;
    }
    TCaptureReader reader(file);
    std::unique_ptr<TLcdModule> module;
    // An unknown module is told only once the whole capture has been read without a fault.
    QString moduleError;
    auto powerOn = [&](long long powerOnNs, const QString& recordedModule) {
        // Runs its body once: later calls find either the module or the error from the failed
        // attempt, so a bad name is not tried again for each record.
        if (!module && moduleError.isEmpty()) {
            // The caller's name wins, then the recorded one, then the default. A first record at t
            // = 5000 that names no module, with no name from the caller, powers DefaultModuleName
            // at 5000.
            const QString name = moduleName.value_or(
                recordedModule.isEmpty() ? QString(DefaultModuleName) : recordedModule);
            module = TLcdModule::create(name, clockFactor, powerOnNs, moduleError);
        }
    };
    QString problem;
    for (;;) {
        const TCaptureReader::TResult read = reader.next(problem);
        if (read == TCaptureReader::TResult::Malformed) {
            error = path + " " + problem;
            return nullptr;
        }
        if (read == TCaptureReader::TResult::Unreadable) {
            error = CannotRead(path, problem);
            return nullptr;
        }
        if (read == TCaptureReader::TResult::End) break;
        powerOn(reader.record().t, reader.record().module);
        // When the module could not be created, the loop still reads on without feeding, so a
        // malformed line further down is reported instead of the module error.
        if (module) FeedCapture(reader.record(), *module);
    }
    // A capture without records powers the module at time zero.
    powerOn(0, QString());
    if (!module) error = moduleError;
    return module;
}

#include "sim/capture_replay.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <limits>

namespace {

using TOp = TCaptureCall::TOp;

bool opFromName(const QString& name, TOp& op) {
    static const std::pair<const char*, TOp> ops[] = {{"open", TOp::Open},
                                                      {"close", TOp::Close},
                                                      {"write", TOp::Write},
                                                      {"baud", TOp::Baud},
                                                      {"bitmode", TOp::BitMode}};
    for (const auto& [opName, value] : ops) {
        if (name == opName) {
            op = value;
            return true;
        }
    }
    return false;
}

// A whole number in [low, high]; doubles hold every capture time (below 2^53 ns) exactly.
bool wholeNumber(const QJsonObject& object, const char* key, long long low, long long high,
                 long long& number, QString& error) {
    const QJsonValue value = object.value(key);
    const double asDouble = value.toDouble();
    if (!value.isDouble() || asDouble != static_cast<double>(value.toInteger()) ||
        value.toInteger() < low || value.toInteger() > high) {
        error = QString("\"%1\" must be a whole number from %2 to %3").arg(key).arg(low).arg(high);
        return false;
    }
    number = value.toInteger();
    return true;
}

bool boolean(const QJsonObject& object, const char* key, bool& flag, QString& error) {
    const QJsonValue value = object.value(key);
    if (!value.isBool()) {
        error = QString("\"%1\" must be true or false").arg(key);
        return false;
    }
    flag = value.toBool();
    return true;
}

bool hexData(const QJsonObject& object, QByteArray& data, QString& error) {
    static const QRegularExpression hexPairs("^([0-9A-Fa-f]{2})*$");
    const QJsonValue value = object.value("data");
    if (!value.isString() || !hexPairs.match(value.toString()).hasMatch()) {
        error = "\"data\" must be a string of hexadecimal digit pairs";
        return false;
    }
    data = QByteArray::fromHex(value.toString().toLatin1());
    return true;
}

bool parseCall(const QByteArray& line, TCaptureCall& call, QString& error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        error = "not a JSON object" + (parseError.error != QJsonParseError::NoError
                                           ? " (" + parseError.errorString() + ")"
                                           : QString());
        return false;
    }
    const QJsonObject object = document.object();
    if (!wholeNumber(object, "t", 0, std::numeric_limits<long long>::max(), call.t, error)) {
        return false;
    }
    if (!opFromName(object.value("op").toString(), call.op)) {
        error = "\"op\" must be open, close, write, baud or bitmode";
        return false;
    }
    call.reachedChip = true;
    long long number = 0;
    bool failed = false;
    switch (call.op) {
        case TOp::Open:
        case TOp::Close:
            return true;
        case TOp::Write:
            if (!hexData(object, call.data, error) || !boolean(object, "failed", failed, error)) {
                return false;
            }
            call.reachedChip = !failed;
            return true;
        case TOp::Baud:
            if (!wholeNumber(object, "baud", 0, std::numeric_limits<std::uint32_t>::max(), number,
                             error)) {
                return false;
            }
            call.baud = static_cast<std::uint32_t>(number);
            return boolean(object, "ok", call.reachedChip, error);
        case TOp::BitMode:
            if (!wholeNumber(object, "mask", 0, std::numeric_limits<std::uint8_t>::max(), number,
                             error)) {
                return false;
            }
            call.mask = static_cast<std::uint8_t>(number);
            return boolean(object, "ok", call.reachedChip, error);
    }
    return false;
}

}  // namespace

bool ParseCapture(const QByteArray& text, std::vector<TCaptureCall>& calls, QString& error) {
    calls.clear();
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty()) continue;
        TCaptureCall call{};
        QString problem;
        bool ok = parseCall(lines[i], call, problem);
        if (ok && !calls.empty() && call.t < calls.back().t) {
            problem = "\"t\" goes back in time";
            ok = false;
        }
        if (!ok) {
            error = QString("line %1: %2").arg(i + 1).arg(problem);
            calls.clear();
            return false;
        }
        calls.push_back(call);
    }
    return true;
}

void FeedCapture(const std::vector<TCaptureCall>& calls, TLcdModule& module) {
    for (const TCaptureCall& call : calls) {
        if (!call.reachedChip) continue;
        switch (call.op) {
            case TOp::Open:
            case TOp::Close:
                break;
            case TOp::Write:
                module.write(reinterpret_cast<const std::uint8_t*>(call.data.constData()),
                             static_cast<std::size_t>(call.data.size()), call.t);
                break;
            case TOp::Baud:
                module.setBaudRate(call.baud, call.t);
                break;
            case TOp::BitMode:
                module.setBitMode(TFt232Port::AsyncBitBangMode, call.mask, call.t);
                break;
        }
    }
}

std::unique_ptr<TLcdModule> ReplayCapture(const QString& path, const QString& moduleName,
                                          int clockFactor, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot read the capture file " + path + ": " + file.errorString();
        return nullptr;
    }
    std::vector<TCaptureCall> calls;
    QString problem;
    if (!ParseCapture(file.readAll(), calls, problem)) {
        error = path + " " + problem;
        return nullptr;
    }
    const long long powerOn = calls.empty() ? 0 : calls.front().t;
    auto module = TLcdModule::create(moduleName, clockFactor, powerOn, error);
    if (module) FeedCapture(calls, *module);
    return module;
}

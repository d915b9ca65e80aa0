// The capture line's keys and operation names, named once for its writer and both its readers
// (the JSON parser and the fast path for the recorder's own lines).
#pragma once

#include "device/capture_record.h"

namespace capture_keys {

inline constexpr char TimeKey[] = "t";
inline constexpr char OpKey[] = "op";
inline constexpr char ByKey[] = "by";
inline constexpr char NameKey[] = "name";
inline constexpr char OkKey[] = "ok";
inline constexpr char HandleKey[] = "handle";
inline constexpr char DataKey[] = "data";
inline constexpr char FailedKey[] = "failed";
inline constexpr char BaudKey[] = "baud";
inline constexpr char MaskKey[] = "mask";
inline constexpr char WiringKey[] = "wiring";
inline constexpr char ModuleKey[] = "module";

struct TOpName {
    TCaptureRecord::TOp op;
    const char* name;
};
inline constexpr TOpName OpNames[] = {{TCaptureRecord::TOp::Open, "open"},
                                      {TCaptureRecord::TOp::Close, "close"},
                                      {TCaptureRecord::TOp::Write, "write"},
                                      {TCaptureRecord::TOp::Baud, "baud"},
                                      {TCaptureRecord::TOp::BitMode, "bitmode"}};

inline const char* OpName(TCaptureRecord::TOp op) {
    for (const auto& [value, name] : OpNames) {
        if (value == op) return name;
    }
    return "";
}

inline constexpr char True[] = "true";
inline constexpr char False[] = "false";

}  // namespace capture_keys

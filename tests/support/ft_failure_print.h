// A chip failure as a test's message shows it: its cause's number and its text.
#pragma once

#include "device/ft_failure.h"

#include <ostream>

inline void PrintTo(const TFtFailure& failure, std::ostream* out) {
    *out << static_cast<int>(failure.error) << " \"" << failure.text.toStdString() << '"';
}

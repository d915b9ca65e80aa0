// What a child program gets from posix_spawn: this process's environment with some names
// given new values or taken out, and the NULL-terminated pointer arrays spawn calls take.
#pragma once

#include <unistd.h>  // environ

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace support {

// Each change gives a name a new value, or (std::nullopt) takes it out.
inline std::vector<std::string> ChildEnvironment(
    const std::map<std::string, std::optional<std::string>>& changes) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        if (!changes.contains(text.substr(0, text.find('=')))) entries.push_back(text);
    }
    for (const auto& [name, value] : changes) {
        if (value) entries.push_back(name + "=" + *value);
    }
    return entries;
}

// Points into strings, which must outlive the result.
inline std::vector<char*> NullTerminated(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace support

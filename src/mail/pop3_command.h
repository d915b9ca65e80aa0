// What the client may put in one POP3 command line.
#pragma once

#include <QtGlobal>

#include <iterator>

inline constexpr char CommandLineEnd[] = "\r\n";
inline constexpr char PassCommand[] = "PASS ";
// Each array ends in a NUL.
inline constexpr qsizetype CommandLineEndLength = qsizetype(std::size(CommandLineEnd) - 1);

// The longest command line RFC 2449 allows, CRLF included.
inline constexpr qsizetype MaxCommandLineLength = 255;

// The longest password, in octets, that fits PASS's command line.
inline constexpr qsizetype MaxPasswordLength =
    MaxCommandLineLength - qsizetype(std::size(PassCommand) - 1) - CommandLineEndLength;

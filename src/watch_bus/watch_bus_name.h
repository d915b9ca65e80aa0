// Where a running watch is found on the session bus: its interface, its one object and its names.
#pragma once

#include <QByteArray>
#include <QString>

inline constexpr char WatchInterface[] = "org.ftlcd.Watch";
inline constexpr char WatchObjectPath[] = "/org/ftlcd/Watch";
// The name the first watch also takes, so that other tools find "the" watch without its key.
inline constexpr char WatchSharedBusName[] = "org.ftlcd.Watch";

// The bus name of the watch locked by key (what its instance lock is taken by): the shared name
// with ".w" and the first 16 hex digits of key's SHA-256, so each chip's watch has its own.
QString WatchBusName(const QByteArray& key);

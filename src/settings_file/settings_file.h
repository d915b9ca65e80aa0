// The settings file as only its user can have written it. Its settings include a command that
// is run as the user, so a file, or a folder holding it, that another user can write is
// refused, as is one that another user owns (root excepted, who can change any file anyway).
// The folders above the file's own are not looked at: whoever can write those could only move
// the file's folder away, and a folder put in its place is then theirs and refused. A symbolic
// link in the file's place is followed, and the folders of the link and of its target are
// both checked.
#pragma once

#include "settings_file/regular_file.h"

#include <QByteArray>
#include <QString>

// Far more than any settings file holds.
inline constexpr qint64 SettingsFileSizeLimit = qint64(64) * 1024;

// The file at path, read from its folder once both have been found to be the user's alone
// (else TFileError::WritableByOthers, the error naming what is not); a regular file of at most
// SettingsFileSizeLimit bytes.
TFileRead ReadSettingsFile(const QString& path);

// The file at path checked as ReadSettingsFile checks the settings file, with a size limit of
// its own: for a file the settings name that decides whom to trust (a CA file).
TFileRead ReadUsersOwnFile(const QString& path, qint64 sizeLimit);

// Why the file or folder called what ("it", "its folder /x/ftlcd") is not the user's alone:
// another user owns it (root excepted) or others can write it; empty when it is.
QString OthersCanWrite(const QString& what, uint ownerId, uint mode);

// Puts bytes in the file at path (or at its link's target) in one step, so a reader sees the
// old file or the new one: a new file, readable and writable by the user only, takes the old
// one's place, whatever that was. Its folder is
// made as MakePrivateFolder makes it, and refused as ReadSettingsFile refuses it. Empty when
// written; otherwise why not.
QString WriteSettingsFile(const QString& path, const QByteArray& bytes);

// What each row of the module shows while a count is announced: the count on the first row,
// and on the rows below it the newest unseen messages' senders and subjects.
#pragma once

#include "gui/mail_watch.h"
#include "module/module_geometry.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// How many of the newest messages the module's rows show: none on one row or without details,
// one on two rows (its sender and subject on one row), two on four (the newest's sender and
// subject on a row each, the next one's both on the last row).
int MessagesShown(const TModuleGeometry& module, bool details);

// One text a row, as the module's codes (Polish letters on the custom glyphs, NoModuleCode for
// a character the module cannot show): the first is AnnouncementText, the others as
// MessagesShown lays them out, blank where there is no message. A message's first row starts
// with its mailbox's tag and a space when it has one. A row may be longer than the module's
// columns.
QList<QByteArray> AnnouncementRows(qint32 count, const QList<TWatchMessage>& newest,
                                   const TModuleGeometry& module, bool details);

// The rows as one text for the display component (TFtLcd::SetText): each row cut or padded to
// the module's columns, the spaces after the last text left off, so that the count alone is
// AnnouncementText itself.
QByteArray AnnouncementScreen(const QList<QByteArray>& rows, int columns);

// Whether a row shows a custom glyph, which must then be in the module's CGRAM.
bool ShowsGlyphs(const QList<QByteArray>& rows);

// What each row of the module shows while a count is announced: the count on the first row,
// and on the rows below it the newest unseen messages' senders and subjects.
#pragma once

#include "announcer/mail_watch.h"
#include "module/character_rom.h"
#include "module/module_geometry.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// How many of the newest messages the module's rows show: none on one row or without details,
// one on two rows (its sender and subject on one row), two on four (the newest's sender and
// subject on a row each, the next one's both on the last row).
int MessagesShown(const TModuleGeometry& module, bool details);

// One row of the module as its codes (Polish letters on the custom glyphs, NoModuleCode for a
// character the module cannot show): the lead, which keeps its cells while the row scrolls,
// then the text. The lead is a message's mailbox tag and a space, so that the reader still sees
// where a long row comes from; empty on the other rows.
struct TAnnouncementRow {
    QByteArray lead;
    QByteArray text;

    QByteArray codes() const { return lead + text; }
    bool operator==(const TAnnouncementRow&) const = default;
};

// The module's rows: the first is AnnouncementText, the others as MessagesShown lays them out,
// blank where there is no message, their letters on the codes of the module's ROM. A message's
// first row leads with its mailbox's tag when it has one. A row may be longer than the module's
// columns.
QList<TAnnouncementRow> AnnouncementRows(qint32 count, const QList<TWatchMessage>& newest,
                                         const TModuleGeometry& module, bool details,
                                         TCharacterRom rom = TCharacterRom::A00);

// The rows as one text for the display component (TFtLcd::SetText): each row cut or padded to
// the module's columns, the spaces after the last text left off, so that the count alone is
// AnnouncementText itself.
QByteArray AnnouncementScreen(const QList<TAnnouncementRow>& rows, int columns);

// Whether a row shows a custom glyph, which must then be in the module's CGRAM.
bool ShowsGlyphs(const QList<TAnnouncementRow>& rows);

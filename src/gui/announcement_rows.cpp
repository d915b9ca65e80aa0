#include "gui/announcement_rows.h"

#include "display/glyph_table.h"
#include "display/module_characters.h"
#include "gui/announcement.h"

#include <QString>

namespace {

constexpr int TwoRows = 2;
constexpr int FourRows = 4;
constexpr char SenderSubjectSeparator[] = ": ";

// The sender and the subject on one row; either alone when the other is missing.
QString SenderAndSubject(const QString& from, const QString& subject) {
    if (from.isEmpty()) return subject;
    if (subject.isEmpty()) return from;
    return from + SenderSubjectSeparator + subject;
}

// A message's first row names its mailbox when there is more than one.
QString Tagged(const QString& tag, const QString& text) {
    return tag.isEmpty() ? text : tag + ' ' + text;
}

// The message's rows: one, or the sender's and the subject's.
QList<QString> MessageRows(const TWatchMessage& message, int rows) {
    const QString from = message.from.trimmed();
    const QString subject = message.subject.trimmed();
    if (rows == 1) return {Tagged(message.tag, SenderAndSubject(from, subject))};
    return {Tagged(message.tag, from), subject};
}

}  // namespace

int MessagesShown(const TModuleGeometry& module, bool details) {
    if (!details || module.rows < TwoRows) return 0;
    return module.rows < FourRows ? 1 : 2;
}

QList<QByteArray> AnnouncementRows(qint32 count, const QList<TWatchMessage>& newest,
                                   const TModuleGeometry& module, bool details) {
    QList<QByteArray> rows{AnnouncementText(count, module.columns)};
    const TWatchMessage none;  // blank rows where the check found fewer messages
    const auto message = [&](int i) { return i < newest.size() ? newest[i] : none; };
    QList<QString> texts;
    switch (MessagesShown(module, details)) {
        case 1:
            texts = MessageRows(message(0), 1);
            break;
        case 2:
            texts = MessageRows(message(0), 2) + MessageRows(message(1), 1);
            break;
        default:
            break;
    }
    for (const QString& text : texts) rows += ToModuleCodes(text);
    while (rows.size() < module.rows) rows += QByteArray();
    return rows;
}

QByteArray AnnouncementScreen(const QList<QByteArray>& rows, int columns) {
    QByteArray screen;
    for (const QByteArray& row : rows) screen += row.leftJustified(columns, ' ', true);
    while (screen.endsWith(' ')) screen.chop(1);
    return screen;
}

bool ShowsGlyphs(const QList<QByteArray>& rows) {
    for (const QByteArray& row : rows) {
        for (const char code : row) {
            if (static_cast<unsigned char>(code) < GlyphCount) return true;
        }
    }
    return false;
}

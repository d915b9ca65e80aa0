// The titles the suites put on windows and look for, with their bytes in each encoding.
#pragma once

#include "test_windows.h"

#include <QString>

inline const QString InboxTitle = "Skrzynka odbiorcza - Outlook Express";
// Every Polish letter with a diacritic, beyond Latin-1 but within ISO 8859-2.
inline const QString PolishTitle = QString::fromUtf8("Zażółć gęślą jaźń - Outlook Express");
// PolishTitle as COMPOUND_TEXT: ESC - B puts ISO 8859-2 in the right half, as Xlib writes
// Polish text (ASCII stays in the left half).
inline const std::string PolishCompoundText =
    "Za\x1b-B\xbf\xf3\xb3\xe6 g\xea\xb6l\xb1 ja\xbc\xf1 - Outlook Express";
// PolishTitle's ISO 8859-2 bytes without the escape that says so.
inline const std::string PolishLatin2 =
    "Za\xbf\xf3\xb3\xe6 g\xea\xb6l\xb1 ja\xbc\xf1 - Outlook Express";
// A title with Polish letters that Latin-1 has, and its STRING (Latin-1) bytes.
inline const QString Latin1Title = QString::fromUtf8("Ósemka: pocztówka - Outlook Express");
inline const std::string Latin1String = "\xd3semka: poczt\xf3wka - Outlook Express";

inline TTitle NetWmName(const QString& title) {
    return {TTitleProperty::NetWmName, title.toStdString()};
}
inline TTitle WmNameCompoundText(const std::string& bytes) {
    return {TTitleProperty::WmNameCompoundText, bytes};
}
inline TTitle WmNameString(const std::string& bytes) {
    return {TTitleProperty::WmNameString, bytes};
}

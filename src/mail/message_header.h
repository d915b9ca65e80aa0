// One message's header block as a server hands it over (octets, possibly cut short) made into
// what the display shows of it: the sender and the subject decoded (RFC 2047 encoded words in any
// charset iconv knows, folded lines unfolded, raw 8-bit text read as UTF-8, else ISO-8859-2),
// cleaned and cut; and its date.
#pragma once

#include "mail/mail_check_result.h"

#include <QByteArrayView>
#include <QtGlobal>

// The most octets of one header block read from a server (its From, Subject and Date): room for
// long encoded words, while a flood of headers holds neither the check nor its memory.
inline constexpr qsizetype MaxHeaderBlockLength = 8192;

// The header fields read of each message, as IMAP's HEADER.FIELDS names them and POP3's header
// reader keeps them.
inline constexpr const char* HeaderFieldsRead[] = {"FROM", "SUBJECT", "DATE"};

// The most characters kept of a sender or a subject: a few screens of a module's row as a
// marquee, not the whole of a subject that runs on for pages.
inline constexpr qsizetype MaxMessageTextLength = 160;

// The sender is the first From's display name, else its address; empty texts when the block
// has no such header; the date is invalid when it has none that can be read.
TMailMessage MessageFromHeader(QByteArrayView header);

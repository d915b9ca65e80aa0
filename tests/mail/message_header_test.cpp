// A header block as a server hands it over, made into the sender and subject the display shows:
// encoded words in several charsets, folding, raw 8-bit text, addresses without a name, text
// that would steer a terminal, and text too long to scroll past.
#include "support/qt_printers.h"

#include "mail/message_header.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

// The header is raw bytes, since some cases hold octets in no stated charset; the expected sender
// and subject are decoded text.
struct THeaderCase {
    const char* name;
    QByteArray header;
    QString from;
    QString subject;
};

TEST(MessageHeader, DecodesSenderAndSubject) {
    // The expected subject is cut from this by MaxMessageTextLength, so it follows the bound if
    // that changes.
    const QString longSubject(10000, 'x');
    // In the quoted-printable cases =B1=EA are octets of the named charset, here ą and ę, and an
    // underscore is a space. A fold becomes one space even where two follow the line break. The
    // raw octets A3 F3 64 BC are not valid UTF-8 and are read as ISO-8859-2; their literal is
    // split so that the d is not taken as one more hex digit. The escape character 1B becomes a
    // question mark and the rest of its sequence stays.
    const THeaderCase cases[] = {
        {"UTF-8 in base64",
         "From: Jan Kowalski <jan@example.pl>\r\n"
         "Subject: =?UTF-8?B?WmHFvMOzxYLEhyBnxJnFm2zEhSBqYcW6xYQ=?=\r\n\r\n",
         "Jan Kowalski", "Zażółć gęślą jaźń"},
        {"ISO-8859-2 quoted-printable",
         "From: sklep@example.pl\r\nSubject: =?ISO-8859-2?Q?Zam=F3wienie_=B1=EA?=\r\n\r\n",
         "sklep@example.pl", "Zamówienie ąę"},
        {"Windows-1250 in a display name and a subject beside plain words",
         "From: =?windows-1250?Q?=8Cwi=EAty_Miko=B3aj?= <nord@example.pl>\r\n"
         "Subject: Re: =?windows-1250?Q?=8Cwi=EAta?= w domu\r\n\r\n",
         "Święty Mikołaj", "Re: Święta w domu"},
        {"KOI8-R", "From: ivan@example.ru\r\nSubject: =?KOI8-R?B?8NLJ18XULCDNydI=?=\r\n\r\n",
         "ivan@example.ru", "Привет, мир"},
        {"a subject folded over three lines",
         "Subject: the first part\r\n  and the second\r\n\tand the third\r\nFrom: a@b.pl\r\n\r\n",
         "a@b.pl", "the first part and the second and the third"},
        {"no subject, a quoted display name", "From: \"Kowalski, Jan\" <jan@example.pl>\r\n\r\n",
         "Kowalski, Jan", ""},
        {"only an address in angle brackets", "From: <only@example.pl>\r\nSubject: hi\r\n\r\n",
         "only@example.pl", "hi"},
        {"no From at all", "Subject: anonymous\r\n\r\n", "", "anonymous"},
        {"the first of several senders", "From: Ala <ala@x.pl>, Ola <ola@x.pl>\r\n\r\n", "Ala", ""},
        {"raw UTF-8", "Subject: Łódź\r\n\r\n", "", "Łódź"},
        {"raw ISO-8859-2",
         "Subject: \xa3\xf3"
         "d\xbc\r\n\r\n",
         "", "Łódź"},
        {"a control character in an encoded word", "Subject: =?UTF-8?Q?red=1B[31m?=\r\n\r\n", "",
         "red?[31m"},
        {"a subject of 10,000 characters", "Subject: " + longSubject.toLatin1() + "\r\n\r\n", "",
         longSubject.first(MaxMessageTextLength)},
        {"a block cut short inside its last header", "From: Ala <ala@x.pl>\r\nSubject: Zam", "Ala",
         "Zam"},
        {"no header at all", "", "", ""},
    };
    for (const THeaderCase& header : cases) {
        // The trace names the case in a failure, and EXPECT lets the later cases still run.
        SCOPED_TRACE(header.name);
        const TMailMessage message = MessageFromHeader(header.header);
        EXPECT_EQ(message.from, header.from);
        EXPECT_EQ(message.subject, header.subject);
    }
}

// 10:00 at +0100 is 09:00 UTC, and QDateTime compares moments, so the offset the date is kept in
// does not matter. An unreadable date and a missing one both come out invalid.
TEST(MessageHeader, ReadsTheDateWhenItCan) {
    EXPECT_EQ(MessageFromHeader("Date: Fri, 01 Jan 2027 10:00:00 +0100\r\n\r\n").date,
              QDateTime(QDate(2027, 1, 1), QTime(9, 0), QTimeZone::utc()));
    EXPECT_FALSE(MessageFromHeader("Date: soon\r\n\r\n").date.isValid());
    EXPECT_FALSE(MessageFromHeader("Subject: undated\r\n\r\n").date.isValid());
}

}  // namespace

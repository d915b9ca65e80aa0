#include "mail/message_header.h"

#include "mail/core/shown_text.h"

#include <gmime/gmime.h>

#include <QTimeZone>

#include <mutex>

namespace {

// Raw 8-bit text in a header is tried as UTF-8 first, as today's mail programs write it, then as
// ISO-8859-2, which older Polish mail programs wrote without saying so; GMime wants UTF-8 first.
const char* FallbackCharsets[] = {"UTF-8", "ISO-8859-2", nullptr};

// GMime is set up once per process; the options are only read after that.
GMimeParserOptions* ParserOptions() {
    static std::once_flag once;
    static GMimeParserOptions* options = nullptr;
    std::call_once(once, [] {
        g_mime_init();
        options = g_mime_parser_options_new();
        g_mime_parser_options_set_fallback_charsets(options, FallbackCharsets);
    });
    return options;
}

// Cleaned and cut, never inside a surrogate pair.
QString Shown(const char* utf8) {
    // Folding leaves runs of spaces and tabs where the lines met: one space each, as mail
    // programs show them.
    QString text = ShownText(QString::fromUtf8(utf8).simplified());
    if (text.size() <= MaxMessageTextLength) return text;
    qsizetype length = MaxMessageTextLength;
    if (text[length - 1].isHighSurrogate()) --length;
    return text.first(length);
}

// A group's first member stands for the group.
InternetAddress* FirstMailbox(InternetAddressList* list) {
    while (list != nullptr && internet_address_list_length(list) > 0) {
        InternetAddress* address = internet_address_list_get_address(list, 0);
        if (!INTERNET_ADDRESS_IS_GROUP(address)) return address;
        list = internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address));
    }
    return nullptr;
}

QString Sender(GMimeMessage* message) {
    InternetAddress* address = FirstMailbox(g_mime_message_get_from(message));
    if (address == nullptr) return {};
    QString name = Shown(internet_address_get_name(address));
    if (!name.isEmpty()) return name;
    return Shown(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address)));
}

QDateTime Date(GMimeMessage* message) {
    GDateTime* date = g_mime_message_get_date(message);
    if (date == nullptr) return {};
    return QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(date), QTimeZone::utc());
}

}  // namespace

TMailMessage MessageFromHeader(QByteArrayView header) {
    GMimeParserOptions* options = ParserOptions();
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(header.data(), size_t(header.size()));
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    g_object_unref(stream);
    GMimeMessage* message = g_mime_parser_construct_message(parser, options);
    g_object_unref(parser);
    if (message == nullptr) return {};
    TMailMessage read{.from = Sender(message),
                      .subject = Shown(g_mime_message_get_subject(message)),
                      .date = Date(message)};
    g_object_unref(message);
    return read;
}

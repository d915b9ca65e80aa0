/*
 * Merges the mailboxes' messages by sorting pointers into the caller's lists, and copies only the
 * chosen ones into the result.
 */
#include "account_watch/newest_messages.h"

#include <algorithm>

namespace {

struct TTaggedMessage {
    const TMailMessage* message;
    const QString* tag;
};

bool Newer(const TTaggedMessage& a, const TTaggedMessage& b) {
    // Two messages without a date are not newer than each other, so the sort holds them equal.
    if (!a.message->date.isValid()) return false;
    return !b.message->date.isValid() || a.message->date > b.message->date;
}

}  // namespace

QList<TWatchMessage> NewestOfAll(const QList<TMailboxNewest>& mailboxes, int wanted) {
    QList<TTaggedMessage> all;
    for (const TMailboxNewest& mailbox : mailboxes) {
        for (const TMailMessage& message : mailbox.messages) all.append({&message, &mailbox.tag});
    }
    // Stable: the mailboxes' order, and each one's own, stay for what the dates leave equal.
    std::stable_sort(all.begin(), all.end(), Newer);
    QList<TWatchMessage> newest;
    // Wanting 5 of 3 messages takes 3, and a negative number takes none.
    for (const TTaggedMessage& one : all.first(std::clamp<qsizetype>(wanted, 0, all.size()))) {
        newest.append(
            {.tag = *one.tag, .from = one.message->from, .subject = one.message->subject});
    }
    return newest;
}

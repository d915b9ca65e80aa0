/*
 * Runs one mailbox check as a chain of commands driven by FConnection's callbacks. What an
 * untagged response brings is kept in members, and the completion of the command picks the next
 * one by the connection's current step. The chain turns to LOGOUT as soon as nothing further is
 * wanted, and a refusal to show messages leads there too. FUnseen must be set before Examine runs,
 * as later code dereferences it; Completed sees to that.
 */
#include "mail/imap_session.h"

#include "mail/imap_command.h"
#include "mail/message_header.h"

#include <QCoreApplication>

#include <algorithm>
#include <functional>

namespace {

const char Inbox[] = "INBOX";

// INBOX is the one name that is the same in any case (RFC 9051 5.1).
bool SameMailbox(const QByteArray& named, const QByteArray& asked) {
    // The name asked for decides the rule: "inbox" accepts "INBOX", while "Work" does not accept
    // "work".
    if (asked.compare(Inbox, Qt::CaseInsensitive) == 0) {
        return named.compare(Inbox, Qt::CaseInsensitive) == 0;
    }
    return named == asked;
}

// The mailbox's name as the server spells it back: the argument without its quoting.
QByteArray SpokenName(const QByteArray& argument) {
    // Cuts one octet off either end, so the argument must come with its quotes. Undoubling
    // backslashes first works because a quoted quote keeps one backslash of its own: a\\\"b
    // becomes a\\"b, then a\"b.
    QByteArray name = argument.sliced(1, argument.size() - 2);
    return name.replace("\\\\", "\\").replace("\\\"", "\"");
}

}  // namespace

TImapSession::TImapSession(const TMailServer& server, const QString& mailbox, QString user,
                           TMailAuth auth, std::unique_ptr<TPasswordSource> secret,
                           const TMailTimeouts& timeouts, int newestWanted)
    : FMailbox(mailbox),
      FNewestWanted(newestWanted),
      FConnection(server, timeouts, std::move(user), auth, std::move(secret),
                  {.loggedIn = [this] { LoggedIn(); },
                   .untagged = [this](const TImapResponse& response) { Untagged(response); },
                   .continuation =
                       [this](const TImapResponse&) { FConnection.FailContinuationToNoCommand(); },
                   .completed = [this](const TImapResponse&) { Completed(); },
                   .declined = [this](const TImapResponse&) { return Declined(); },
                   .failed =
                       [this](const TMailFailure& failure) {
                           Finish(TMailCheckResult::Failed(failure));
                       }}) {}

void TImapSession::Start(TCheckDone done) {
    // Kept before the name is checked, as Finish calls it: an empty name ends the check before
    // Start returns, with no connection opened.
    FDone = std::move(done);
    if (FMailbox.isEmpty()) {
        Finish(TMailCheckResult::Failed(
            {TMailFailureCause::UnusableLogin, TSessionStep::Connect,
             QCoreApplication::translate("TImapSession", "the mailbox name is empty")}));
        return;
    }
    FConnection.Open();
}

void TImapSession::LoggedIn() {
    FConnection.Send(TImapStep::Status, "STATUS " + MailboxArgument(FMailbox) + " (UNSEEN)");
}

void TImapSession::Untagged(const TImapResponse& response) {
    const TMailStep step = FConnection.step();
    // Data counts only under the step that asked for it, so an EXISTS arriving during the search
    // leaves FExists as it was.
    if (step == TImapStep::Status && response.data == TImapData::Status) {
        if (SameMailbox(response.mailbox, SpokenName(MailboxArgument(FMailbox)))) {
            FUnseen = response.unseen;
        }
    } else if (step == TImapStep::Examine && response.data == TImapData::Exists) {
        FExists = response.number;
    } else if (step == TImapStep::Search && response.data == TImapData::Search) {
        FFound += response.found;
    } else if (step == TImapStep::Fetch && response.data == TImapData::Fetch && response.uid &&
               response.section && FFetched.contains(*response.uid)) {
        // A server may send FETCH data unasked, such as a flag change; without a section and a UID
        // that was asked for, it is no header to keep.
        FHeaders.insert(*response.uid, *response.section);
    }
}

void TImapSession::Completed() {
    const TMailStep step = FConnection.step();
    if (step == TImapStep::Status) {
        if (!FUnseen) {
            FConnection.Fail(TMailFailureCause::MalformedReply,
                             QCoreApplication::translate(
                                 "TImapSession", "no UNSEEN count for the mailbox before the OK"));
            return;
        }
        Examine();
    } else if (step == TImapStep::Examine) {
        Search();
    } else if (step == TImapStep::Search) {
        Fetch();
    } else if (step == TImapStep::Fetch) {
        Logout();
    } else if (step == TImapStep::Logout) {
        FConnection.Close();
        QList<TMailMessage> newest;
        // Walks FFetched, not the hash, to keep the highest UID first. A UID without a header is
        // skipped: 42, 40, 37 with none for 40 gives two messages.
        for (const quint32 uid : FFetched) {
            if (FHeaders.contains(uid)) newest << MessageFromHeader(FHeaders.value(uid));
        }
        Finish(TMailCheckResult::Count(*FUnseen, newest));
    } else {
        FConnection.FailCompletionToNoCommand();
    }
}

// The count is what the watch announces: a server that will not show the messages (a NO to
// EXAMINE, SEARCH or FETCH) leaves the check with the count alone.
bool TImapSession::Declined() {
    const TMailStep step = FConnection.step();
    if (step != TImapStep::Examine && step != TImapStep::Search && step != TImapStep::Fetch) {
        return false;
    }
    // With FFetched empty, the completion of LOGOUT reports the count with no messages, even when
    // some headers had come.
    FFetched.clear();
    Logout();
    return true;
}

void TImapSession::Examine() {
    if (*FUnseen == 0 || FNewestWanted <= 0) {
        Logout();
        return;
    }
    FConnection.Send(TImapStep::Examine, "EXAMINE " + MailboxArgument(FMailbox));
}

void TImapSession::Search() {
    if (FExists == 0) {
        Logout();
        return;
    }
    // These are message numbers, though the answer holds UIDs: 1000 messages start at 801, while
    // 50 would give -149 and so start at 1.
    const qint32 first = qMax(1, FExists - MessagesSearched + 1);
    FConnection.Send(TImapStep::Search, "UID SEARCH " + QByteArray::number(first) + ":* UNSEEN");
}

void TImapSession::Fetch() {
    // std::unique drops only equal neighbours, so the sort must come first; it also puts the
    // highest UIDs where first() takes them.
    std::sort(FFound.begin(), FFound.end(), std::greater<>());
    FFound.erase(std::unique(FFound.begin(), FFound.end()), FFound.end());
    FFetched = FFound.first(qMin(FFound.size(), qsizetype(qMin(FNewestWanted, MessagesSearched))));
    if (FFetched.isEmpty()) {
        Logout();
        return;
    }
    QByteArrayList uids;
    for (const quint32 uid : FFetched) uids << QByteArray::number(uid);
    QByteArrayList fields;
    for (const char* field : HeaderFieldsRead) fields << field;
    // PEEK leaves \Seen alone; the partial bounds each header block.
    FConnection.Send(TImapStep::Fetch, "UID FETCH " + uids.join(',') +
                                           " (BODY.PEEK[HEADER.FIELDS (" + fields.join(' ') +
                                           ")]<0." + QByteArray::number(MaxHeaderBlockLength) +
                                           ">)");
}

void TImapSession::Logout() {
    FConnection.Send(TImapStep::Logout, "LOGOUT");
}

void TImapSession::Finish(const TMailCheckResult& result) {
    // The first result stands: FResult is set before FDone is called, so a failure raised from
    // within it is dropped.
    if (FResult) return;
    FResult = result;
    FDone(*FResult);
}

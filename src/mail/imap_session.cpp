#include "mail/imap_session.h"

#include "mail/imap_command.h"

namespace {

const char Inbox[] = "INBOX";

// INBOX is the one name that is the same in any case (RFC 9051 5.1).
bool SameMailbox(const QByteArray& named, const QByteArray& asked) {
    if (asked.compare(Inbox, Qt::CaseInsensitive) == 0) {
        return named.compare(Inbox, Qt::CaseInsensitive) == 0;
    }
    return named == asked;
}

// The mailbox's name as the server spells it back: the argument without its quoting.
QByteArray SpokenName(const QByteArray& argument) {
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
                       [this](const TImapResponse&) {
                           FConnection.Fail(TMailFailureCause::MalformedReply,
                                            "a continuation request to no command");
                       },
                   .completed = [this](const TImapResponse&) { Completed(); },
                   .failed =
                       [this](const TMailFailure& failure) {
                           Finish(TMailCheckResult::Failed(failure));
                       }}) {}

void TImapSession::Start(TCheckDone done) {
    FDone = std::move(done);
    if (FMailbox.isEmpty()) {
        Finish(TMailCheckResult::Failed({TMailFailureCause::UnusableLogin, TSessionStep::Connect,
                                         "the mailbox name is empty"}));
        return;
    }
    FConnection.Open();
}

void TImapSession::LoggedIn() {
    FConnection.Send(TImapStep::Status, "STATUS " + MailboxArgument(FMailbox) + " (UNSEEN)");
}

void TImapSession::Untagged(const TImapResponse& response) {
    if (FConnection.step() != TImapStep::Status || response.data != TImapData::Status) return;
    if (SameMailbox(response.mailbox, SpokenName(MailboxArgument(FMailbox)))) {
        FUnseen = response.unseen;
    }
}

void TImapSession::Completed() {
    const TMailStep step = FConnection.step();
    if (step == TImapStep::Status) {
        if (!FUnseen) {
            FConnection.Fail(TMailFailureCause::MalformedReply,
                             "no UNSEEN count for the mailbox before the OK");
            return;
        }
        FConnection.Send(TImapStep::Logout, "LOGOUT");
    } else if (step == TImapStep::Logout) {
        FConnection.Close();
        Finish(TMailCheckResult::Count(*FUnseen));
    } else {
        FConnection.Fail(TMailFailureCause::MalformedReply, "a completion to no command");
    }
}

void TImapSession::Finish(const TMailCheckResult& result) {
    if (FResult) return;
    FResult = result;
    FDone(*FResult);
}

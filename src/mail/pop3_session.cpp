/*
 * Runs one check as a state machine. The engine's step says which command is outstanding, and each
 * readable event adds to one buffer, from which ReadReply takes a status line, or lets the
 * capability or header reader go on while one of them is active. A positive reply leads through
 * Advance to the next command; a negative one goes to Refused, which fails the check or carries on
 * without an optional command. Results reach the caller through Finish, which acts once and makes
 * later input be ignored.
 */
#include "mail/pop3_session.h"

#include "mail/login_text.h"
#include "mail/message_header.h"
#include "mail/pop3_command.h"
#include "mail/secret_limits.h"

#include <QCoreApplication>

namespace {

// RFC 2449 section 8 and RFC 3206: [IN-USE] says another session (the user's mail client, most
// often) holds the maildrop; [LOGIN-DELAY], that the last login was too recent.
const TLoginRefusalCodes RefusalCodes = {.wrongSecret = {"AUTH"},
                                         .busy = {"IN-USE", "LOGIN-DELAY", "SYS/TEMP"}};

// The server's text after what the client knows of the failure, when it has any.
QString Joined(const QString& known, const QString& serverText) {
    // Either side may be empty, and then no colon is left dangling: "a" and "b" give "a: b", "a"
    // alone stays "a".
    if (known.isEmpty()) return serverText;
    return serverText.isEmpty() ? known : known + ": " + serverText;
}

// For octets found behind the end of a multi-line reply, where a single-line reply has its own
// wording in ReadReply.
QString ReplyAfterReply() {
    return QCoreApplication::translate("TPop3Session", "more than one reply for one command");
}

QString MoreOctetsThan(qsizetype limit) {
    return QCoreApplication::translate("TPop3Session", "more than %1 octets")
        .arg(QString::number(limit));
}

// The default also serves a "+" that comes outside AUTH, which HandleReply lets fall through to
// its malformed case.
QString MalformedDetail(TReplyKind kind) {
    switch (kind) {
        case TReplyKind::TooLong:
            return QCoreApplication::translate("TPop3Session", "a line longer than %1 octets")
                .arg(QString::number(MaxReplyLineLength));
        case TReplyKind::BadLineEnd:
            return QCoreApplication::translate("TPop3Session", "a line not ended by CRLF");
        default:
            return QCoreApplication::translate("TPop3Session",
                                               "no +OK or -ERR at the start of the line");
    }
}

}  // namespace

// The callbacks capture this and use the other members. FEngine is declared last, so it is built
// after those members and destroyed before them; keep it last when adding a field.
TPop3Session::TPop3Session(const TMailServer& server, QString user, TMailAuth auth,
                           std::unique_ptr<TPasswordSource> password, const TMailTimeouts& timeouts,
                           int newestWanted, QSet<QByteArray> lookedAtBefore)
    : FNewestWanted(newestWanted),
      FLookedAtBefore(std::move(lookedAtBefore)),
      FEngine(TMailProtocol::Pop3, server, timeouts, std::move(user), auth, std::move(password),
              {.readable = [this] { ReadReply(); },
               .tlsStarted = [this] { StartLogin(); },
               .secretReady = [this] { SendSecret(); },
               .sendLine = [this](const QByteArray& line) { Send(TPop3Step::Auth, line); },
               .failed =
                   [this](const TMailFailure& failure) {
                       // A failure carries neither FCount nor FNewest, even when STAT or some
                       // headers had already been read.
                       Finish(TMailCheckResult::Failed(failure));
                   }}) {}

// The callback is stored before the connection is opened, so that an early failure already finds
// it.
void TPop3Session::Start(TCheckDone done) {
    FDone = std::move(done);
    FEngine.Open();
}

// Called at the greeting, or after STLS from the engine's tlsStarted callback. In the second case
// CAPA is thus asked inside the TLS session, and the mechanism is chosen from what the server
// lists there.
void TPop3Session::StartLogin() {
    if (FEngine.auth() == TMailAuth::OAuth2) {
        Send(TPop3Step::Capa, "CAPA");
    } else {
        Send(TPop3Step::User, "USER " + FEngine.user().toUtf8());
    }
}

// Called by the engine once the secret asked for with AwaitSecret is there: after USER's +OK, or
// after a token mechanism was found in the CAPA list.
void TPop3Session::SendSecret() {
    if (FEngine.auth() == TMailAuth::OAuth2) {
        SendAuth();
    } else {
        Send(TPop3Step::Pass, PassCommand + FEngine.secret().toUtf8());
    }
}

// Needs FMechanism to be set. ReadCapabilities sees to that: it awaits the token only after it has
// chosen a mechanism.
void TPop3Session::SendAuth() {
    // RFC 5034 section 4: the initial response may not make AUTH longer than a command line; a
    // longer one (a JWT, mostly) follows on its own line once the server asks with "+".
    Send(TPop3Step::Auth,
         FEngine.SaslCommand("AUTH", *FMechanism, [](const QByteArray& withResponse) {
             // The line end counts towards the limit but is not yet in withResponse, as Send
             // appends it.
             return withResponse.size() + CommandLineEndLength <= MaxCommandLineLength;
         }));
}

void TPop3Session::ReadReply() {
    // The socket may still signal after the check has ended; nothing may then send a command or
    // report again.
    if (FResult) return;
    FReceived += FEngine.connection().ReadAll();
    // The two multi-line readers come before the line scan: while one is active, the octets belong
    // to its body and must not be parsed as a status line.
    if (FHeaderReader) {
        ReadHeaderBlock();
        return;
    }
    if (FReadingCapabilities) {
        ReadCapabilities();
        return;
    }
    const TReplyLineScan scan = ScanReplyLine(FReceived);
    // The partial line stays in FReceived, and the next readable event appends the rest to it.
    if (scan.state == TReplyLineScan::Incomplete) return;
    if (scan.state == TReplyLineScan::TooLong) {
        Fail(TMailFailureCause::MalformedReply, MalformedDetail(TReplyKind::TooLong));
        return;
    }
    // The line is copied out before it is removed, so the reply does not depend on the buffer,
    // which now holds only what followed the line.
    const QByteArray line = FReceived.first(scan.length);
    FReceived.remove(0, scan.length);
    const TPop3Reply reply = ReadReplyLine(line);
    // CAPA's +OK comes with its list, TOP's with the header.
    if (FEngine.step() == TPop3Step::Capa && reply.kind == TReplyKind::Positive) {
        // The list may have come in the same read as the +OK, and there might be no further signal
        // for it, so it is looked at right away. The header after TOP is handled likewise.
        FReadingCapabilities = true;
        ReadCapabilities();
        return;
    }
    if (FEngine.step() == TPop3Step::Top && reply.kind == TReplyKind::Positive) {
        FHeaderReader.emplace();
        ReadHeaderBlock();
        return;
    }
    // The exchange is lockstep: a second line is not an answer to anything, and after STLS
    // it would be plain text smuggled in ahead of the TLS session.
    if (!FReceived.isEmpty()) {
        Fail(TMailFailureCause::MalformedReply,
             QCoreApplication::translate("TPop3Session", "more than one line for one command"));
        return;
    }
    HandleReply(reply);
}

// Parses the buffer from its start on each call and consumes nothing until the body is complete;
// the limits on lines and octets keep an endless list from growing it without bound.
void TPop3Session::ReadCapabilities() {
    const TMultiLineBody body = ReadMultiLineBody(FReceived);
    switch (body.state) {
        case TMultiLineBody::Incomplete:
            return;
        case TMultiLineBody::Complete:
            break;
        case TMultiLineBody::TooManyLines:
            Fail(TMailFailureCause::MalformedReply,
                 QCoreApplication::translate("TPop3Session", "more than %1 lines")
                     .arg(QString::number(MaxMultiLineBodyLines)));
            return;
        case TMultiLineBody::TooLong:
            Fail(TMailFailureCause::MalformedReply, MoreOctetsThan(MaxMultiLineBodyLength));
            return;
        case TMultiLineBody::LineTooLong:
            Fail(TMailFailureCause::MalformedReply, MalformedDetail(TReplyKind::TooLong));
            return;
        case TMultiLineBody::BadLineEnd:
            Fail(TMailFailureCause::MalformedReply, MalformedDetail(TReplyKind::BadLineEnd));
            return;
    }
    // With a body of 40 octets and 45 in the buffer, 5 octets answer no command, and the check
    // fails.
    if (body.length != FReceived.size()) {
        Fail(TMailFailureCause::MalformedReply, ReplyAfterReply());
        return;
    }
    FMechanism = ChooseTokenMechanism(SaslMechanisms(body.lines));
    // The reading state is reset before the secret is awaited, so that the next reply, the one to
    // AUTH, is read as a status line.
    FReadingCapabilities = false;
    FReceived.clear();
    if (FMechanism) {
        FEngine.AwaitSecret();
    } else {
        Fail(TMailFailureCause::MechanismNotOffered, TokenMechanisms());
    }
}

void TPop3Session::ReadHeaderBlock() {
    switch (FHeaderReader->Take(FReceived)) {
        case THeaderBlockReader::Incomplete:
            return;
        case THeaderBlockReader::Complete:
            break;
        case THeaderBlockReader::TooLong:
            Fail(TMailFailureCause::MalformedReply, MoreOctetsThan(MaxHeaderReplyLength));
            return;
        case THeaderBlockReader::BadLineEnd:
            Fail(TMailFailureCause::MalformedReply, MalformedDetail(TReplyKind::BadLineEnd));
            return;
    }
    // What Take leaves in the buffer after a complete block lies behind the block's end, and no
    // command is outstanding that it could answer.
    if (!FReceived.isEmpty()) {
        Fail(TMailFailureCause::MalformedReply, ReplyAfterReply());
        return;
    }
    // The header is turned into a message before the reader that holds it is reset. The reset has
    // to precede the next command, whose reply begins with a status line again.
    FNewest << MessageFromHeader(FHeaderReader->header());
    FHeaderReader.reset();
    ReadNextHeader();
}

void TPop3Session::HandleReply(const TPop3Reply& reply) {
    switch (reply.kind) {
        case TReplyKind::Positive:
            Advance(reply.text);
            return;
        case TReplyKind::Negative:
            Refused(reply.text);
            return;
        case TReplyKind::Continuation:
            // Only AUTH knows a "+" reply: the server asks for the response or sends a challenge,
            // and the engine handles both.
            if (FEngine.step() == TPop3Step::Auth) {
                FEngine.SaslChallenge(reply.text);
                return;
            }
            [[fallthrough]];
        default:
            Fail(TMailFailureCause::MalformedReply, MalformedDetail(reply.kind));
            return;
    }
}

// A step is either one of the session's, before any POP3 command, or a POP3 command's; once
// session() gives null, pop3() can be dereferenced.
void TPop3Session::Advance(QByteArrayView text) {
    const TMailStep step = FEngine.step();
    if (const TSessionStep* before = step.session()) {
        AdvanceBeforeCommands(*before);
        return;
    }
    switch (*step.pop3()) {
        case TPop3Step::StartTls:
            FEngine.StartTls();
            return;
        case TPop3Step::User:
            FEngine.AwaitSecret();
            return;
        case TPop3Step::Pass:
        case TPop3Step::Auth:
            Send(TPop3Step::Stat, "STAT");
            return;
        case TPop3Step::Stat:
            if (const std::optional<qint32> count = ReadStatCount(text)) {
                FCount = *count;
                // Messages are numbered from 1, so the count is also the newest one's number: with
                // 12 messages the look starts at 12 and goes down. When none are wanted, 0 makes
                // LookAtNext go straight on to QUIT.
                FNumber = FNewestWanted > 0 ? FCount : 0;
                LookAtNext();
            } else {
                Fail(TMailFailureCause::MalformedReply,
                     QCoreApplication::translate("TPop3Session",
                                                 "no message count that fits 32 bits in \"%1\"")
                         .arg(FEngine.ServerText(text)));
            }
            return;
        case TPop3Step::Uidl:
            UniqueIdRead(text);
            return;
        case TPop3Step::Quit:
            // The count is reported only after QUIT's +OK; an -ERR to QUIT ends in the last branch
            // of Refused instead.
            Finish(TMailCheckResult::Count(FCount, FNewest));
            return;
        // CAPA's +OK is read with its list, TOP's with the header (ReadReply).
        case TPop3Step::Top:
        case TPop3Step::Capa:
            Fail(TMailFailureCause::MalformedReply,
                 QCoreApplication::translate("TPop3Session", "a reply to no command"));
            return;
    }
}

void TPop3Session::AdvanceBeforeCommands(TSessionStep step) {
    switch (step) {
        case TSessionStep::Greeting:
            // Only StartTls sends STLS; for the other two settings the login follows the greeting
            // directly.
            if (FEngine.security() == TMailSecurity::StartTls) {
                Send(TPop3Step::StartTls, "STLS");
            } else {
                StartLogin();
            }
            return;
        case TSessionStep::Connect:
        case TSessionStep::Handshake:
            Fail(TMailFailureCause::MalformedReply,
                 QCoreApplication::translate("TPop3Session",
                                             "a reply before the connection was ready"));
            return;
        // While the secret is awaited no command is outstanding, so nothing the server says can be
        // an answer.
        case TSessionStep::Password:
            Fail(TMailFailureCause::MalformedReply,
                 QCoreApplication::translate("TPop3Session",
                                             "a reply to no command, before the login"));
            return;
    }
}

void TPop3Session::Refused(QByteArrayView text) {
    // The cleaned text is for messages only; the response code below is read from the raw text.
    const QString shown = FEngine.ServerText(text);
    const TMailStep step = FEngine.step();
    if (step == TPop3Step::StartTls) {
        // The check ends here rather than going on to log in without TLS.
        Fail(TMailFailureCause::StlsNotOffered, shown);
    } else if (step == TPop3Step::Capa) {
        // No CAPA at all offers no SASL either.
        Fail(TMailFailureCause::MechanismNotOffered, Joined(TokenMechanisms(), shown));
    } else if (step == TPop3Step::Pass || step == TPop3Step::Auth) {
        // After PASS the SASL reason is empty.
        Fail(LoginRefusalCause(ResponseCode(text), RefusalCodes),
             Joined(FEngine.saslRefusalReason(), shown));
    } else if (step == TPop3Step::Uidl) {
        // UIDL is optional (RFC 1939 section 7): the newest are then taken by number.
        FUniqueIds = false;
        // FNumber has not moved, so the message whose UIDL was refused is itself the first taken
        // by number.
        LookAtNext();
    } else if (step == TPop3Step::Top) {
        // So is TOP; the count is what the watch announces, and it stands without the headers.
        FNewest.clear();
        Send(TPop3Step::Quit, "QUIT");
    } else {
        Fail(TMailFailureCause::Refused, shown);
    }
}

// Chooses messages from the newest down until enough are chosen, none is left or the bound is
// reached. With 12 messages, 3 wanted and only 11's id known from before, it asks for 12, 11, 10
// and 9 and chooses 12, 10 and 9. Without UIDL it calls itself once per message, at most
// Pop3MessagesLookedAt deep, and cannot tell which were looked at before.
void TPop3Session::LookAtNext() {
    const bool enough = FChosen.size() == FNewestWanted;
    if (enough || FNumber == 0 || FLookedAtCount == Pop3MessagesLookedAt) {
        // Stopped above messages an earlier check looked at: the next check passes over them
        // too. A look down to the end or to the bound leaves out only those gone or below it.
        if (enough && FNumber > 0) FLookedAt += FLookedAtBefore;
        ReadNextHeader();
    } else if (FUniqueIds) {
        Send(TPop3Step::Uidl, "UIDL " + QByteArray::number(FNumber));
    } else {
        ++FLookedAtCount;
        FChosen << FNumber--;
        LookAtNext();
    }
}

void TPop3Session::UniqueIdRead(QByteArrayView text) {
    const std::optional<QByteArray> id = ReadUniqueId(text, FNumber);
    if (!id) {
        Fail(TMailFailureCause::MalformedReply,
             QCoreApplication::translate("TPop3Session", "no unique id of message %1 in \"%2\"")
                 .arg(QString::number(FNumber), FEngine.ServerText(text)));
        return;
    }
    ++FLookedAtCount;
    // Recorded whether chosen or not. A known id also uses up one of the looks, so a run of known
    // messages cannot make the check ask without end.
    FLookedAt << *id;
    if (!FLookedAtBefore.contains(*id)) FChosen << FNumber;
    --FNumber;
    LookAtNext();
}

// The number of headers read is the index of the next message: with 12, 10 and 9 chosen and one
// header read, "TOP 10 0" follows. The 0 asks for no body lines.
void TPop3Session::ReadNextHeader() {
    if (FNewest.size() < FChosen.size()) {
        Send(TPop3Step::Top, "TOP " + QByteArray::number(FChosen[FNewest.size()]) + " 0");
    } else {
        Send(TPop3Step::Quit, "QUIT");
    }
}

// The step is set before the write, so that whatever comes next is attributed to this command.
// Commands are passed without their line end.
void TPop3Session::Send(TPop3Step next, const QByteArray& command) {
    FEngine.SetStep(next);
    FEngine.connection().Write(command + CommandLineEnd);
}

void TPop3Session::Fail(TMailFailureCause cause, const QString& detail) {
    FEngine.Fail(cause, detail);
}

void TPop3Session::Finish(const TMailCheckResult& result) {
    if (FResult) return;
    // Set before the engine is closed, so that a signal raised by closing finds the check ended.
    // The callback comes last, when no work on the members is left.
    FResult = result;
    FEngine.Close();
    FDone(*FResult);
}

/*
 * Carries an IMAP connection from its greeting to a finished login, then passes the responses on
 * to its owner through FEvents. FEngine reports readable bytes, the start of TLS and a ready
 * secret; Readable cuts the bytes into responses, and Handle routes each by the engine's current
 * step. Before login, each completed command leads on to the next: CAPABILITY where needed,
 * STARTTLS and a second CAPABILITY when asked for, then LOGIN or AUTHENTICATE. FTag holds the tag
 * of the command whose completion is awaited, and is empty between commands.
 */
#include "mail/imap_connection.h"

#include "mail/login_text.h"
#include "mail/secret_limits.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QStringList>

namespace {

const char TagPrefix[] = "a";
const char AuthPrefix[] = "AUTH=";

// RFC 5530: [UNAVAILABLE] says the server cannot log anyone in for now, e.g. with too many
// connections; [INUSE], that another session holds what the login needs.
const TLoginRefusalCodes RefusalCodes = {.wrongSecret = {"AUTHENTICATIONFAILED"},
                                         .busy = {"UNAVAILABLE", "INUSE"}};

QStringList Mechanisms(const QList<QByteArray>& capabilities) {
    QStringList mechanisms;
    for (const QByteArray& capability : capabilities) {
        if (capability.startsWith(AuthPrefix)) {
            // sizeof counts the terminating NUL, hence the 1 taken off: "AUTH=PLAIN" gives
            // "PLAIN".
            mechanisms << QString::fromLatin1(capability.sliced(qsizetype(sizeof AuthPrefix) - 1));
        }
    }
    return mechanisms;
}

}  // namespace

// The callbacks capture this, so the object must stay at one address for as long as FEngine can
// call them.
TImapConnection::TImapConnection(const TMailServer& server, const TMailTimeouts& timeouts,
                                 QString user, TMailAuth auth,
                                 std::unique_ptr<TPasswordSource> secret, TEvents events)
    : FEvents(std::move(events)),
      FEngine(TMailProtocol::Imap, server, timeouts, std::move(user), auth, std::move(secret),
              {.readable = [this] { Readable(); },
               .tlsStarted = [this] { TlsStarted(); },
               .secretReady = [this] { LogIn(); },
               .sendLine = [this](const QByteArray& line) { SendLine(line); },
               .failed = [this](const TMailFailure& failure) { FEvents.failed(failure); }}) {}

void TImapConnection::Open() {
    FEngine.Open();
}

void TImapConnection::TlsStarted() {
    // Keeps CapabilitiesKnown from asking for STARTTLS a second time when the answer to this
    // CAPABILITY is in.
    FTlsStarted = true;
    Send(TImapStep::Capability, "CAPABILITY");
}

void TImapConnection::Readable() {
    if (FEngine.closed()) return;
    FReceived += FEngine.connection().ReadAll();
    // A call that comes while a response is still being handled only adds its bytes. The outer
    // loop takes a new view of FReceived on each pass and so reads them too; start stays valid
    // because bytes are added at the end.
    if (FReading) return;
    const QScopedValueRollback reading(FReading, true);
    // Read from the front without moving the rest after each response.
    qsizetype start = 0;
    while (!FEngine.closed()) {
        const QByteArrayView pending = QByteArrayView(FReceived).sliced(start);
        const TImapResponseScan scan = FReader.Scan(pending);
        if (scan.state == TImapResponseScan::Incomplete) break;
        if (scan.state != TImapResponseScan::Complete) {
            Fail(TMailFailureCause::MalformedReply, ScanProblem(scan.state));
            return;
        }
        // A copy of its own: a nested call may append to FReceived and move its storage while this
        // response is handled.
        const QByteArray response = pending.first(scan.length).toByteArray();
        start += scan.length;
        // Noted before Handle, which can move the step on to the handshake.
        const bool startsTls = step() == TImapStep::StartTls;
        Handle(FReader.Read(response));
        // Plain text after STARTTLS's OK would be smuggled in ahead of the TLS session.
        if (startsTls && step() == TSessionStep::Handshake && start < FReceived.size()) {
            Fail(TMailFailureCause::MalformedReply,
                 QCoreApplication::translate("TImapConnection", "bytes after the STARTTLS reply"));
            return;
        }
    }
    // Drops everything read in one go: with 100 bytes received and start at 80, the 20 bytes of an
    // unfinished response stay for the next call.
    if (!FEngine.closed()) FReceived.remove(0, start);
}

// The order of the checks matters: malformed responses go first, then the steps in which no
// response may come, then the greeting, so the switch sees only what follows the greeting.
void TImapConnection::Handle(const TImapResponse& response) {
    if (response.kind == TImapResponseKind::Malformed) {
        Fail(TMailFailureCause::MalformedReply, ServerText(response.problem.toUtf8()));
        return;
    }
    if (step() == TSessionStep::Connect || step() == TSessionStep::Handshake) {
        Fail(TMailFailureCause::MalformedReply,
             QCoreApplication::translate("TImapConnection",
                                         "a response before the connection was ready"));
        return;
    }
    if (step() == TSessionStep::Greeting) {
        Greeted(response);
        return;
    }
    switch (response.kind) {
        case TImapResponseKind::Untagged:
            // Send sets the count back, so the limit holds for each command: response number
            // MaxUntaggedPerCommand still passes, and the one after it fails the check.
            if (!FNewsUnbounded && ++FUntaggedCount > MaxUntaggedPerCommand) {
                Fail(TMailFailureCause::MalformedReply,
                     QCoreApplication::translate("TImapConnection",
                                                 "more than %1 untagged responses to one command")
                         .arg(QString::number(MaxUntaggedPerCommand)));
                return;
            }
            // Replaces the list whatever command is under way, so the completion of CAPABILITY
            // finds it already stored.
            if (response.data == TImapData::Capability) FCapabilities = response.capabilities;
            if (FLoggedIn) FEvents.untagged(response);
            return;
        case TImapResponseKind::Continuation:
            if (FLoggedIn) {
                FEvents.continuation(response);
            } else if (step() == TImapStep::Authenticate) {
                FEngine.SaslChallenge(response.text);
            } else {
                FailContinuationToNoCommand();
            }
            return;
        case TImapResponseKind::Tagged:
            // The empty tag between commands also refuses a second completion with a tag that has
            // already been answered.
            if (FTag.isEmpty() || response.tag != FTag) {
                Fail(TMailFailureCause::MalformedReply,
                     QCoreApplication::translate("TImapConnection",
                                                 "a tagged response to no command: %1")
                         .arg(ServerText(response.tag)));
                return;
            }
            if (response.condition != TImapCondition::Ok) {
                if (!TakenAsDeclined(response)) Refused(response);
                return;
            }
            // Cleared before the calls below, which may send the next command: clearing afterwards
            // would wipe its new tag.
            FTag.clear();
            // A completion may bring a new list in its response code; one without it leaves the
            // known list in place.
            if (!response.capabilities.isEmpty()) FCapabilities = response.capabilities;
            if (FLoggedIn) {
                FEvents.completed(response);
            } else {
                Completed(response);
            }
            return;
        case TImapResponseKind::Malformed:
            return;
    }
}

void TImapConnection::Greeted(const TImapResponse& response) {
    if (response.kind != TImapResponseKind::Untagged) {
        Fail(TMailFailureCause::MalformedReply,
             QCoreApplication::translate("TImapConnection",
                                         "no \"* OK\", \"* PREAUTH\" or \"* BYE\""));
        return;
    }
    switch (response.condition) {
        case TImapCondition::Bye:
            Fail(TMailFailureCause::Refused, ServerText(response.text));
            return;
        case TImapCondition::Preauth:
            // RFC 9051 allows no STARTTLS after it: the session would stay plain.
            if (FEngine.security() != TMailSecurity::Tls) {
                Fail(TMailFailureCause::PreauthWithoutTls);
                return;
            }
            // Only remembered here, since the capabilities may still have to be asked for;
            // CapabilitiesKnown then skips STARTTLS and the login.
            FPreauthenticated = true;
            break;
        case TImapCondition::Ok:
            break;
        default:
            Fail(TMailFailureCause::MalformedReply,
                 QCoreApplication::translate("TImapConnection",
                                             "no \"* OK\", \"* PREAUTH\" or \"* BYE\""));
            return;
    }
    FCapabilities = response.capabilities;
    // A list in the greeting itself saves the round trip of a CAPABILITY command.
    if (FCapabilities.isEmpty()) {
        Send(TImapStep::Capability, "CAPABILITY");
    } else {
        CapabilitiesKnown();
    }
}

void TImapConnection::Completed(const TImapResponse& response) {
    if (step() == TImapStep::Capability) {
        CapabilitiesKnown();
    } else if (step() == TImapStep::StartTls) {
        // What the server said before TLS may have been forged: it is asked again after.
        FCapabilities.clear();
        FEngine.StartTls();
    } else if (LoginStep()) {
        // Set before the event, so that whatever the owner starts from there is already treated as
        // coming after login.
        FLoggedIn = true;
        FEvents.loggedIn();
    } else {
        Fail(TMailFailureCause::MalformedReply,
             QCoreApplication::translate("TImapConnection", "an unexpected completion: %1")
                 .arg(ServerText(response.text)));
    }
}

bool TImapConnection::TakenAsDeclined(const TImapResponse& response) {
    // Only a NO after login can be taken as declined, and only by an owner that has set the
    // handler; other refusals go on to Refused.
    if (!FLoggedIn || response.condition != TImapCondition::No || !FEvents.declined) return false;
    // Cleared first because the handler may send another command. When it returns false, Handle
    // goes on to Refused.
    FTag.clear();
    return FEvents.declined(response);
}

void TImapConnection::Refused(const TImapResponse& response) {
    if (step() == TImapStep::StartTls) {
        Fail(TMailFailureCause::StlsNotOffered, ServerText(response.text));
        return;
    }
    // The response code is weighed against RefusalCodes only in a login step; a refusal of another
    // command, such as one sent after login, is plainly Refused.
    const TMailFailureCause cause =
        LoginStep() ? LoginRefusalCause(response.code, RefusalCodes) : TMailFailureCause::Refused;
    // A refused token's challenge says why; the tagged text is only the server's summary.
    if (const QString& reason = FEngine.saslRefusalReason(); !reason.isEmpty()) {
        Fail(cause, reason);
        return;
    }
    QString detail = ServerText(response.text);
    // Code "UNAVAILABLE" with the text "try later" becomes "[UNAVAILABLE] try later".
    if (!response.code.isEmpty()) detail = "[" + ServerText(response.code) + "] " + detail;
    Fail(cause, detail);
}

// Reached from the greeting or from a completed CAPABILITY, and so twice on a STARTTLS connection:
// the first pass sends STARTTLS, and the second, with FTlsStarted set, goes on to the secret.
void TImapConnection::CapabilitiesKnown() {
    if (FPreauthenticated) {
        FLoggedIn = true;
        FEvents.loggedIn();
        return;
    }
    if (FEngine.security() == TMailSecurity::StartTls && !FTlsStarted) {
        if (!Offers("STARTTLS")) {
            // After a greeting that listed the capabilities the step is still Greeting, so it is
            // moved on before the failure.
            FEngine.SetStep(TImapStep::Capability);
            Fail(TMailFailureCause::StlsNotOffered);
            return;
        }
        Send(TImapStep::StartTls, "STARTTLS");
        return;
    }
    // Sends no command itself: LogIn follows from the engine's secretReady callback.
    FEngine.AwaitSecret();
}

void TImapConnection::LogIn() {
    if (FEngine.auth() == TMailAuth::OAuth2) {
        LogInWithToken();
    } else {
        LogInWithPassword();
    }
}

void TImapConnection::LogInWithPassword() {
    // Checked ahead of AUTH=PLAIN, so a server that announces LOGINDISABLED is sent no password by
    // either way.
    if (Offers("LOGINDISABLED")) {
        FEngine.SetStep(TImapStep::Login);
        Fail(TMailFailureCause::LoginDisabled);
        return;
    }
    // Preferred to LOGIN because it carries a user name or password outside ASCII without needing
    // literals.
    if (Offers("AUTH=PLAIN")) {
        Authenticate(TSaslMechanism::Plain);
        return;
    }
    // Plain ASCII goes as a quoted string; a user name such as "josé" needs the literal "{5+}",
    // since its é takes two octets in UTF-8. One argument that cannot be carried is enough to give
    // up LOGIN.
    const std::optional<QByteArray> user = StringArgument(FEngine.user(), Literals());
    const std::optional<QByteArray> password = StringArgument(FEngine.secret(), Literals());
    if (!user || !password) {
        FEngine.SetStep(TImapStep::Login);
        Fail(TMailFailureCause::UnusableLogin,
             QCoreApplication::translate("TImapConnection",
                                         "the user name or password is not ASCII, and the server "
                                         "offers neither AUTH=PLAIN nor LITERAL+ to carry it"));
        return;
    }
    Send(TImapStep::Login, "LOGIN " + *user + " " + *password);
}

void TImapConnection::LogInWithToken() {
    // A token has no fallback to LOGIN: without a mechanism that suits it, the check fails before
    // the token is sent.
    const std::optional<TSaslMechanism> mechanism = ChooseTokenMechanism(Mechanisms(FCapabilities));
    if (!mechanism) {
        FEngine.SetStep(TImapStep::Authenticate);
        Fail(TMailFailureCause::MechanismNotOffered, TokenMechanisms());
        return;
    }
    Authenticate(*mechanism);
}

void TImapConnection::Authenticate(TSaslMechanism mechanism) {
    // With SASL-IR (RFC 4959) the response goes in the command, saving a round trip.
    const bool saslIr = Offers("SASL-IR");
    // The predicate tells the engine whether the first response may go in the command line.
    // Without SASL-IR it has to wait for the server's continuation, which Handle passes to
    // SaslChallenge.
    Send(TImapStep::Authenticate,
         FEngine.SaslCommand("AUTHENTICATE", mechanism,
                             [saslIr](const QByteArray&) { return saslIr; }));
}

// Sets the step, the count and the tag before writing, as Handle judges the answers by them. The
// last command must have been completed by then: FTag is overwritten, and a late completion with
// the old tag would be refused. The counter only rises, so a5 follows a4 and no tag comes twice.
void TImapConnection::Send(TImapStep step, const QByteArray& command) {
    FEngine.SetStep(step);
    FUntaggedCount = 0;
    FNewsUnbounded = false;
    FTag = TagPrefix + QByteArray::number(++FTagCount);
    FEngine.connection().Write(FTag + " " + command + ImapLineEnd);
}

// Writes a line without a tag, such as the answer to a SASL challenge, and leaves FTag alone
// because the command it belongs to is still under way.
void TImapConnection::SendLine(const QByteArray& line) {
    FEngine.connection().Write(line + ImapLineEnd);
}

bool TImapConnection::Offers(QByteArrayView capability) const {
    // The search is exact after the asked name is put in upper case, so the stored names have to
    // be in upper case to be found.
    return FCapabilities.contains(capability.toByteArray().toUpper());
}

bool TImapConnection::LoginStep() const {
    return step() == TImapStep::Authenticate || step() == TImapStep::Login;
}

TLiteralSupport TImapConnection::Literals() const {
    // Asked for first, because it sets no limit on a literal's size when a server offers both.
    if (Offers("LITERAL+")) return TLiteralSupport::Plus;
    if (Offers("LITERAL-")) return TLiteralSupport::Minus;
    return TLiteralSupport::None;
}

void TImapConnection::Fail(TMailFailureCause cause, const QString& detail) {
    FEngine.Fail(cause, detail);
}

void TImapConnection::FailContinuationToNoCommand() {
    Fail(TMailFailureCause::MalformedReply,
         QCoreApplication::translate("TImapConnection", "a continuation request to no command"));
}

void TImapConnection::FailCompletionToNoCommand() {
    Fail(TMailFailureCause::MalformedReply,
         QCoreApplication::translate("TImapConnection", "a completion to no command"));
}

void TImapConnection::Close() {
    FEngine.Close();
}

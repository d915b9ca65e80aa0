/*
 * Turns a failed mailbox check into one line of translated text and tells whether the failure
 * condemns the password. DescribeFailure is the way in: it takes the sentence for the cause, which
 * may draw in the step's name or a command's, puts the advice in front and the tried addresses
 * behind. LoginRefused and RefusalAdvice give decisions instead of text, and the account code uses
 * them to remember a refused password and to say how to replace it. Nothing here keeps state, so
 * the functions can be called in any order, and a result depends only on the argument and the
 * installed translation.
 */
#include "mail/mail_check_result.h"

#include "mail/mail_server.h"

#include <QCoreApplication>

namespace {

// These are nouns that have to fit into the sentences of DescribeCause, after "waiting for the" or
// "network error during the", so Greeting ends up as "waiting for the greeting".
QString SessionStepName(TSessionStep step) {
    switch (step) {
        case TSessionStep::Connect:
            return QCoreApplication::translate("TMailFailure", "connection");
        case TSessionStep::Handshake:
            return QCoreApplication::translate("TMailFailure", "TLS handshake");
        case TSessionStep::Greeting:
            return QCoreApplication::translate("TMailFailure", "greeting");
        case TSessionStep::Password:
            return QCoreApplication::translate("TMailFailure", "password");
    }
    // Every enumerator returns above, so this is reached only by a value outside the enum. With no
    // default case, a compiler that checks switches can point out a step added later without a
    // name.
    return {};
}

// A command's reply, e.g. "STAT".
QString CommandName(TPop3Step step) {
    // Protocol keywords read the same in every language, so they do not go through translate.
    switch (step) {
        case TPop3Step::StartTls:
            return "STLS";
        case TPop3Step::User:
            return "USER";
        case TPop3Step::Pass:
            return "PASS";
        case TPop3Step::Stat:
            return "STAT";
        case TPop3Step::Quit:
            return "QUIT";
        case TPop3Step::Capa:
            return "CAPA";
        case TPop3Step::Auth:
            return "AUTH";
        case TPop3Step::Uidl:
            return "UIDL";
        case TPop3Step::Top:
            return "TOP";
    }
    return {};
}

// Overloaded on the step's type: a caller that dereferences pop3() or imap() gets that protocol's
// keywords, and the StartTls both enums have comes out as STLS there and STARTTLS here.
QString CommandName(TImapStep step) {
    switch (step) {
        case TImapStep::Capability:
            return "CAPABILITY";
        case TImapStep::StartTls:
            return "STARTTLS";
        case TImapStep::Authenticate:
            return "AUTHENTICATE";
        case TImapStep::Login:
            return "LOGIN";
        case TImapStep::Status:
            return "STATUS";
        case TImapStep::Examine:
            return "EXAMINE";
        case TImapStep::Search:
            return "UID SEARCH";
        case TImapStep::Fetch:
            return "UID FETCH";
        case TImapStep::Idle:
            return "IDLE";
        case TImapStep::Logout:
            return "LOGOUT";
    }
    return {};
}

// What the server refused: its greeting refuses the session, a reply refuses the command. The
// commands that start TLS or ask for capabilities fail with causes of their own, and a refused
// LOGOUT is not named.
QString RefusedWhat(TMailStep step) {
    // The enumerator converts to a TMailStep, and two of those are equal only when both kind and
    // value match, so a POP3 or IMAP step with the same underlying number does not pass for the
    // greeting.
    if (step == TSessionStep::Greeting)
        return QCoreApplication::translate("TMailFailure",
                                           "the server's greeting refused the session");
    const TPop3Step* pop3 = step.pop3();
    const TImapStep* imap = step.imap();
    // Both pointers are null for a session step, so one other than the greeting, such as Password,
    // also ends in the wording without a name.
    const bool named = (pop3 && *pop3 != TPop3Step::StartTls && *pop3 != TPop3Step::Capa) ||
                       (imap && *imap != TImapStep::Capability && *imap != TImapStep::StartTls &&
                        *imap != TImapStep::Logout);
    if (!named) return QCoreApplication::translate("TMailFailure", "refused by the server");
    return QCoreApplication::translate("TMailFailure", "%1 refused by the server")
        .arg(pop3 ? CommandName(*pop3) : CommandName(*imap));
}

QString PlainPortAdvice(quint16 tlsPort) {
    return QCoreApplication::translate(
               "TMailFailure",
               "the server does not speak TLS on this port: use starttls or port %1")
        .arg(QString::number(tlsPort));
}

// Each text is a fragment without a full stop, because it is used in two positions: before "; "
// and the cause in DescribeFailure, and after a colon for RefusedBefore. Both callers test for
// None first, as the empty text would leave a bare separator.
QString AdviceText(TMailAdvice advice) {
    switch (advice) {
        case TMailAdvice::None:
            return {};
        case TMailAdvice::MendPasswordCommand:
            return QCoreApplication::translate("TMailFailure",
                                               "mend password_command (what it prints)");
        case TMailAdvice::ReplaceKeyringPassword:
            return QCoreApplication::translate(
                "TMailFailure",
                "enter the password again in Ustawienia poczty, which rewrites the keyring entry");
        case TMailAdvice::NameCaFile:
            return QCoreApplication::translate(
                "TMailFailure",
                "for a server with a private CA, name the CA's certificate in "
                "ca_file (Ustawienia poczty has a field for it)");
        case TMailAdvice::IssuerNotInCaFile:
            return QCoreApplication::translate(
                "TMailFailure",
                "the certificate's issuer is neither the CA in ca_file nor one the system trusts");
        case TMailAdvice::PlainPop3Port:
            return PlainPortAdvice(Pop3sPort);
        case TMailAdvice::PlainImapPort:
            return PlainPortAdvice(ImapsPort);
        case TMailAdvice::SetSecurityTls:
            return QCoreApplication::translate(
                "TMailFailure", "this port expects TLS from the first byte: set security to tls");
    }
    return {};
}

QString DescribeCause(const TMailFailure& failure) {
    const QString& detail = failure.detail;
    switch (failure.cause) {
        case TMailFailureCause::HostNotFound:
            return QCoreApplication::translate("TMailFailure", "host not found");
        case TMailFailureCause::LookupTimedOut:
            return QCoreApplication::translate("TMailFailure",
                                               "time-out: the host name lookup took over %1")
                .arg(detail);
        case TMailFailureCause::ConnectionRefused:
            return QCoreApplication::translate("TMailFailure", "connection refused");
        case TMailFailureCause::ConnectTimedOut:
            return QCoreApplication::translate("TMailFailure", "time-out: no connection within %1")
                .arg(detail);
        case TMailFailureCause::ExchangeTimedOut:
            // One arg call with two values fills both markers in a single pass, so a percent
            // sequence inside detail stays text and is not taken for a marker. The other patterns
            // with two values rely on the same.
            return QCoreApplication::translate(
                       "TMailFailure", "time-out: the exchange took over %1, waiting for the %2")
                .arg(detail, StepName(failure.step));
        case TMailFailureCause::TlsFailed:
            return QCoreApplication::translate("TMailFailure", "TLS handshake failed: %1")
                .arg(detail);
        case TMailFailureCause::CertificateRejected:
            return QCoreApplication::translate("TMailFailure", "server certificate rejected: %1")
                .arg(detail);
        case TMailFailureCause::StlsNotOffered: {
            // The cause is shared by both protocols and only the step tells them apart. Any step
            // that is not IMAP's, a session step included, yields STLS, so an IMAP failure has to
            // carry an IMAP step.
            const QString command = failure.step.imap() ? "STARTTLS" : "STLS";
            if (detail.isEmpty())
                return QCoreApplication::translate("TMailFailure", "the server does not offer %1")
                    .arg(command);
            return QCoreApplication::translate("TMailFailure", "the server does not offer %1: %2")
                .arg(command, detail);
        }
        case TMailFailureCause::Refused:
        case TMailFailureCause::AccountRefused:
            // Both causes read alike, e.g. "STAT refused by the server: " and the server's text;
            // the difference between them matters to LoginRefused. The detail is appended after
            // the pattern has been filled, so its percent signs are left alone.
            return RefusedWhat(failure.step) + ": " + detail;
        case TMailFailureCause::ServerBusy:
            return QCoreApplication::translate("TMailFailure",
                                               "the server is busy, try again later: %1")
                .arg(detail);
        case TMailFailureCause::MalformedReply:
            return QCoreApplication::translate("TMailFailure", "malformed %1: %2")
                .arg(StepName(failure.step), detail);
        case TMailFailureCause::ClosedByServer:
            return QCoreApplication::translate(
                       "TMailFailure", "connection closed by the server, waiting for the %1")
                .arg(StepName(failure.step));
        case TMailFailureCause::NetworkError:
            return QCoreApplication::translate("TMailFailure", "network error during the %1: %2")
                .arg(StepName(failure.step), detail);
        case TMailFailureCause::UnusableLogin:
            return QCoreApplication::translate("TMailFailure", "unusable login: %1").arg(detail);
        case TMailFailureCause::PasswordUnavailable:
        case TMailFailureCause::UnusableSettings:
            // The detail is the whole sentence here, so whoever reports these causes must word it
            // to stand alone, as StartRun does with "unknown protocol".
            return detail;
        case TMailFailureCause::LoginDisabled:
            return QCoreApplication::translate(
                "TMailFailure",
                "the server refuses logins on this connection (LOGINDISABLED): "
                "set security to starttls or tls");
        case TMailFailureCause::MechanismNotOffered:
            return QCoreApplication::translate("TMailFailure", "the server does not offer %1")
                .arg(detail);
        case TMailFailureCause::RefusedBefore:
            // No advice means the refused password was typed or given in this run, so there is no
            // command or keyring entry to mend.
            if (failure.advice == TMailAdvice::None) {
                return QCoreApplication::translate(
                    "TMailFailure",
                    "the server refused this password: enter it again in Ustawienia poczty");
            }
            return QCoreApplication::translate("TMailFailure",
                                               "the server refused this password: %1")
                .arg(AdviceText(failure.advice));
        case TMailFailureCause::PreauthWithoutTls:
            return QCoreApplication::translate(
                "TMailFailure",
                "the server logged the connection in at once (PREAUTH) without "
                "TLS, and would keep it plain: set security to tls");
    }
    return detail;
}

}  // namespace

QString StepName(TMailStep step) {
    if (const TSessionStep* session = step.session()) return SessionStepName(*session);
    // A step holds exactly one of three kinds, so once session and POP3 are ruled out imap()
    // cannot be null. A fourth kind would need its own branch before this line.
    const QString command = step.pop3() ? CommandName(*step.pop3()) : CommandName(*step.imap());
    return QCoreApplication::translate("TMailFailure", "%1 reply").arg(command);
}

// A true result makes the account record the sent password's hash and drop a matching one given in
// this run, after which it is not sent again. Answering true too readily would therefore lock out
// a good password: a refused STAT or USER gives false, since neither judges the password.
bool LoginRefused(const TMailFailure& failure) {
    if (failure.cause != TMailFailureCause::Refused) return false;
    const TMailStep step = failure.step;
    return step == TPop3Step::Pass || step == TPop3Step::Auth || step == TImapStep::Authenticate ||
           step == TImapStep::Login;
}

// None also steers DescribeCause, which then asks for the password to be entered again.
TMailAdvice RefusalAdvice(TPasswordOrigin origin) {
    switch (origin) {
        case TPasswordOrigin::Typed:
            return TMailAdvice::None;
        case TPasswordOrigin::Command:
            return TMailAdvice::MendPasswordCommand;
        case TPasswordOrigin::Keyring:
            return TMailAdvice::ReplaceKeyringPassword;
    }
    return TMailAdvice::None;
}

QString DescribeFailure(const TMailFailure& failure) {
    const QString cause = DescribeCause(failure);
    // RefusedBefore already has its advice inside the cause's sentence, so adding it here would
    // say it twice.
    const bool advised =
        failure.advice != TMailAdvice::None && failure.cause != TMailFailureCause::RefusedBefore;
    const QString described = advised ? AdviceText(failure.advice) + "; " + cause : cause;
    return failure.tried.isEmpty() ? described : described + " (" + failure.tried + ")";
}

#include "mail/mail_check_result.h"

#include "mail/mail_server.h"

namespace {

QString SessionStepName(TSessionStep step) {
    switch (step) {
        case TSessionStep::Connect:
            return "connection";
        case TSessionStep::Handshake:
            return "TLS handshake";
        case TSessionStep::Greeting:
            return "greeting";
        case TSessionStep::Password:
            return "password";
    }
    return {};
}

// A command's reply, e.g. "STAT".
QString CommandName(TPop3Step step) {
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
    if (step == TSessionStep::Greeting) return "the server's greeting refused the session";
    const TPop3Step* pop3 = step.pop3();
    const TImapStep* imap = step.imap();
    const bool named = (pop3 && *pop3 != TPop3Step::StartTls && *pop3 != TPop3Step::Capa) ||
                       (imap && *imap != TImapStep::Capability && *imap != TImapStep::StartTls &&
                        *imap != TImapStep::Logout);
    if (!named) return "refused by the server";
    return (pop3 ? CommandName(*pop3) : CommandName(*imap)) + " refused by the server";
}

QString AdviceText(TMailAdvice advice) {
    switch (advice) {
        case TMailAdvice::None:
            return {};
        case TMailAdvice::MendPasswordCommand:
            return "mend password_command (what it prints)";
        case TMailAdvice::ReplaceKeyringPassword:
            return "enter the password again in Ustawienia poczty, which rewrites the keyring "
                   "entry";
        case TMailAdvice::NameCaFile:
            return "for a server with a private CA, name the CA's certificate in ca_file "
                   "(Ustawienia poczty has a field for it)";
        case TMailAdvice::IssuerNotInCaFile:
            return "the certificate's issuer is neither the CA in ca_file nor one the system "
                   "trusts";
        case TMailAdvice::PlainPop3Port:
            return "the server does not speak TLS on this port: use starttls or port " +
                   QString::number(Pop3sPort);
        case TMailAdvice::PlainImapPort:
            return "the server does not speak TLS on this port: use starttls or port " +
                   QString::number(ImapsPort);
        case TMailAdvice::SetSecurityTls:
            return "this port expects TLS from the first byte: set security to tls";
    }
    return {};
}

QString DescribeCause(const TMailFailure& failure) {
    const QString& detail = failure.detail;
    switch (failure.cause) {
        case TMailFailureCause::HostNotFound:
            return "host not found";
        case TMailFailureCause::LookupTimedOut:
            return "time-out: the host name lookup took over " + detail;
        case TMailFailureCause::ConnectionRefused:
            return "connection refused";
        case TMailFailureCause::ConnectTimedOut:
            return "time-out: no connection within " + detail;
        case TMailFailureCause::ExchangeTimedOut:
            return "time-out: the exchange took over " + detail + ", waiting for the " +
                   StepName(failure.step);
        case TMailFailureCause::TlsFailed:
            return "TLS handshake failed: " + detail;
        case TMailFailureCause::CertificateRejected:
            return "server certificate rejected: " + detail;
        case TMailFailureCause::StlsNotOffered: {
            const QString command = failure.step.imap() ? "STARTTLS" : "STLS";
            return "the server does not offer " + command + (detail.isEmpty() ? "" : ": " + detail);
        }
        case TMailFailureCause::Refused:
        case TMailFailureCause::AccountRefused:
            return RefusedWhat(failure.step) + ": " + detail;
        case TMailFailureCause::ServerBusy:
            return "the server is busy, try again later: " + detail;
        case TMailFailureCause::MalformedReply:
            return "malformed " + StepName(failure.step) + ": " + detail;
        case TMailFailureCause::ClosedByServer:
            return "connection closed by the server, waiting for the " + StepName(failure.step);
        case TMailFailureCause::NetworkError:
            return "network error during the " + StepName(failure.step) + ": " + detail;
        case TMailFailureCause::UnusableLogin:
            return "unusable login: " + detail;
        case TMailFailureCause::PasswordUnavailable:
        case TMailFailureCause::UnusableSettings:
            return detail;
        case TMailFailureCause::LoginDisabled:
            return "the server refuses logins on this connection (LOGINDISABLED): set security to "
                   "starttls or tls";
        case TMailFailureCause::MechanismNotOffered:
            return "the server does not offer " + detail;
        case TMailFailureCause::RefusedBefore:
            return failure.advice == TMailAdvice::None
                       ? "the server refused this password: enter it again in Ustawienia poczty"
                       : "the server refused this password: " + AdviceText(failure.advice);
        case TMailFailureCause::PreauthWithoutTls:
            return "the server logged the connection in at once (PREAUTH) without TLS, and would "
                   "keep it plain: set security to tls";
    }
    return detail;
}

}  // namespace

QString StepName(TMailStep step) {
    if (const TSessionStep* session = step.session()) return SessionStepName(*session);
    if (const TPop3Step* pop3 = step.pop3()) return CommandName(*pop3) + " reply";
    return CommandName(*step.imap()) + " reply";
}

bool LoginRefused(const TMailFailure& failure) {
    if (failure.cause != TMailFailureCause::Refused) return false;
    const TMailStep step = failure.step;
    return step == TPop3Step::Pass || step == TPop3Step::Auth || step == TImapStep::Authenticate ||
           step == TImapStep::Login;
}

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
    const bool advised =
        failure.advice != TMailAdvice::None && failure.cause != TMailFailureCause::RefusedBefore;
    const QString described = advised ? AdviceText(failure.advice) + "; " + cause : cause;
    return failure.tried.isEmpty() ? described : described + " (" + failure.tried + ")";
}

#include "mail/mail_check_result.h"

namespace {

QString StepName(TMailStep step) {
    switch (step) {
        case TMailStep::Connect:
            return "connection";
        case TMailStep::Handshake:
            return "TLS handshake";
        case TMailStep::Greeting:
            return "greeting";
        case TMailStep::StartTls:
            return "STLS reply";
        case TMailStep::User:
            return "USER reply";
        case TMailStep::Password:
            return "password";
        case TMailStep::Pass:
            return "PASS reply";
        case TMailStep::Stat:
            return "STAT reply";
        case TMailStep::Quit:
            return "QUIT reply";
        case TMailStep::Capa:
            return "CAPA reply";
        case TMailStep::Auth:
            return "AUTH reply";
        case TMailStep::Capability:
            return "CAPABILITY reply";
        case TMailStep::ImapStartTls:
            return "STARTTLS reply";
        case TMailStep::Authenticate:
            return "AUTHENTICATE reply";
        case TMailStep::Login:
            return "LOGIN reply";
        case TMailStep::Status:
            return "STATUS reply";
        case TMailStep::Examine:
            return "EXAMINE reply";
        case TMailStep::Idle:
            return "IDLE reply";
        case TMailStep::Logout:
            return "LOGOUT reply";
    }
    return {};
}

// What the server refused: its greeting refuses the session, a reply refuses the command.
QString RefusedWhat(TMailStep step) {
    switch (step) {
        case TMailStep::Greeting:
            return "the server's greeting refused the session";
        case TMailStep::User:
            return "USER refused by the server";
        case TMailStep::Pass:
            return "PASS refused by the server";
        case TMailStep::Stat:
            return "STAT refused by the server";
        case TMailStep::Quit:
            return "QUIT refused by the server";
        case TMailStep::Auth:
            return "AUTH refused by the server";
        case TMailStep::Authenticate:
            return "AUTHENTICATE refused by the server";
        case TMailStep::Login:
            return "LOGIN refused by the server";
        case TMailStep::Status:
            return "STATUS refused by the server";
        case TMailStep::Examine:
            return "EXAMINE refused by the server";
        case TMailStep::Idle:
            return "IDLE refused by the server";
        default:
            return "refused by the server";
    }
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
            const QString command =
                failure.step == TMailStep::ImapStartTls || failure.step == TMailStep::Capability
                    ? "STARTTLS"
                    : "STLS";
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
            return "the server refused this password: enter it again in Ustawienia poczty";
        case TMailFailureCause::PreauthWithoutTls:
            return "the server logged the connection in at once (PREAUTH) without TLS, and would "
                   "keep it plain: set security to tls";
    }
    return detail;
}

}  // namespace

bool LoginRefused(const TMailFailure& failure) {
    if (failure.cause != TMailFailureCause::Refused) return false;
    switch (failure.step) {
        case TMailStep::Pass:
        case TMailStep::Auth:
        case TMailStep::Authenticate:
        case TMailStep::Login:
            return true;
        default:
            return false;
    }
}

QString DescribeFailure(const TMailFailure& failure) {
    const QString described = DescribeCause(failure);
    return failure.tried.isEmpty() ? described : described + " (" + failure.tried + ")";
}

#include "mail/mail_check_result.h"

namespace {

QString StepName(TPop3Step step) {
    switch (step) {
        case TPop3Step::Connect:
            return "connection";
        case TPop3Step::Handshake:
            return "TLS handshake";
        case TPop3Step::Greeting:
            return "greeting";
        case TPop3Step::StartTls:
            return "STLS reply";
        case TPop3Step::User:
            return "USER reply";
        case TPop3Step::Password:
            return "password";
        case TPop3Step::Pass:
            return "PASS reply";
        case TPop3Step::Stat:
            return "STAT reply";
        case TPop3Step::Quit:
            return "QUIT reply";
    }
    return {};
}

// What the server refused: its greeting refuses the session, a reply refuses the command.
QString RefusedWhat(TPop3Step step) {
    switch (step) {
        case TPop3Step::Greeting:
            return "the server's greeting refused the session";
        case TPop3Step::User:
            return "USER refused by the server";
        case TPop3Step::Pass:
            return "PASS refused by the server";
        case TPop3Step::Stat:
            return "STAT refused by the server";
        case TPop3Step::Quit:
            return "QUIT refused by the server";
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
        case TMailFailureCause::StlsNotOffered:
            return "the server does not offer STLS: " + detail;
        case TMailFailureCause::Refused:
            return RefusedWhat(failure.step) + ": " + detail;
        case TMailFailureCause::MalformedReply:
            return "malformed " + StepName(failure.step) + ": " + detail;
        case TMailFailureCause::ClosedByServer:
            return "connection closed by the server, waiting for the " + StepName(failure.step);
        case TMailFailureCause::NetworkError:
            return "network error during the " + StepName(failure.step) + ": " + detail;
        case TMailFailureCause::UnusableLogin:
            return "unusable login: " + detail;
        case TMailFailureCause::PasswordUnavailable:
            return detail;
    }
    return detail;
}

}  // namespace

QString DescribeFailure(const TMailFailure& failure) {
    const QString described = DescribeCause(failure);
    return failure.tried.isEmpty() ? described : described + " (" + failure.tried + ")";
}

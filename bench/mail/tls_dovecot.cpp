#include "tls_dovecot.h"

QString TTlsDovecot::StartDovecot() {
    if (!FFolder.isValid()) return "no temporary folder";
    if (QString error = MakeTestCertificates(FFolder.path(), Host, FCertificates);
        !error.isEmpty()) {
        return error;
    }
    FDovecot = std::make_unique<TDovecotServer>(
        TDovecotTls{FCertificates.certificateFile, FCertificates.keyFile});
    if (!FDovecot->error().isEmpty()) return FDovecot->error();
    FCaCertificates = QSslCertificate::fromPath(FCertificates.caFile);
    return FCaCertificates.isEmpty() ? "cannot read " + FCertificates.caFile : QString();
}

// The host-name rule that Qt's own certificate check leaves out (RFC 6125 §6.4.4): when a
// certificate carries DNS or IP subject alternative names, only they name the server; its common
// name counts only when it has none. Qt also accepts a matching common name beside them.
#pragma once

#include <QSslCertificate>
#include <QString>

// Empty when the certificate's alternative names admit host, or when it has none (Qt has then
// matched the common name); otherwise why not, naming the host and the certificate's names.
QString CertificateNameProblem(const QSslCertificate& certificate, const QString& host);

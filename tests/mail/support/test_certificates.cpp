/*
 * Runs openssl three times in the given folder: for a self-signed CA, for a server key with its
 * signing request, and for the certificate the CA signs from that request. Errors travel back as
 * text, and the first one stops the sequence. The caller's paths are filled in only when all three
 * runs succeed.
 */
#include "test_certificates.h"

#include <QFile>
#include <QProcess>

namespace {

// Elliptic-curve keys: made in milliseconds, unlike RSA ones.
const QStringList NewKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};

// Empty on success. A program that cannot start shows in errorString, a command that fails in its
// own error output, so the message carries both.
QString RunOpenssl(const QString& folder, const QStringList& arguments) {
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.start("openssl", arguments);
    if (!openssl.waitForFinished() || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0) {
        return "openssl " + arguments.join(' ') + ": " + openssl.errorString() + " " +
               QString::fromLocal8Bit(openssl.readAllStandardError());
    }
    return {};
}

}  // namespace

QString MakeTestCertificates(const QString& folder, const TCertificateNames& names,
                             TTestCertificates& certificates) {
    QFile extensions(folder + "/server.ext");
    if (!extensions.open(QIODevice::WriteOnly)) return "cannot write " + extensions.fileName();
    extensions.write("subjectAltName=" + names.altNames.toUtf8() +
                     "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
    // Flushes the text to disk, where the last openssl run reads it.
    extensions.close();

    // The order matters: the last step reads server.csr from the second and ca.pem and ca.key from
    // the first.
    const QStringList steps[] = {
        QStringList{"req", "-x509"} + NewKey +
            QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                        "/CN=ftlcd test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                        "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
        QStringList{"req"} + NewKey +
            QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj",
                        "/CN=" + names.commonName},
        QStringList{"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                    "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile",
                    "server.ext"},
    };
    for (const QStringList& step : steps) {
        if (QString error = RunOpenssl(folder, step); !error.isEmpty()) return error;
    }
    certificates = {folder + "/ca.pem", folder + "/server.pem", folder + "/server.key"};
    return {};
}

QString MakeTestCertificates(const QString& folder, const QString& hostName,
                             TTestCertificates& certificates) {
    // For "localhost" the common name is localhost and the alternative name DNS:localhost.
    return MakeTestCertificates(folder, {hostName, "DNS:" + hostName}, certificates);
}

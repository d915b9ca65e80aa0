// A CA and a server certificate signed by it, made with openssl for one test.
#pragma once

#include <QString>

struct TTestCertificates {
    QString caFile;
    QString certificateFile;
    QString keyFile;
};

// The names a server certificate carries.
struct TCertificateNames {
    QString commonName;
    // openssl's subjectAltName value, e.g. "DNS:localhost,IP:127.0.0.1".
    QString altNames;
};

// Writes the files into folder. Returns an empty error on success.
QString MakeTestCertificates(const QString& folder, const TCertificateNames& names,
                             TTestCertificates& certificates);
// The server certificate is for hostName, as common name and as its one DNS name.
QString MakeTestCertificates(const QString& folder, const QString& hostName,
                             TTestCertificates& certificates);

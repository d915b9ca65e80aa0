// A CA and a server certificate signed by it, made with openssl for one test.
#pragma once

#include <QString>

struct TTestCertificates {
    QString caFile;
    QString certificateFile;
    QString keyFile;
};

// Writes the files into folder; the server certificate is for hostName (subjectAltName).
// Returns an empty error on success.
QString MakeTestCertificates(const QString& folder, const QString& hostName,
                             TTestCertificates& certificates);

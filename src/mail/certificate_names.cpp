/*
 * Weighs the server's host against the certificate's alternative names and gives an empty string
 * when one of them admits it. A host that parses as an IP address is compared with the IP entries
 * only, any other host with the DNS entries only, through DnsNameMatches. The failure text lists
 * the names of both kinds.
 */
#include "mail/certificate_names.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace {

const QString WildcardLabel = "*.";

// A wildcard stands for the whole leftmost label only, and not beside a public suffix such as
// "*.org" (the rule curl keeps; partial labels like "f*" are not honoured).
bool DnsNameMatches(const QString& name, const QString& host) {
    if (name.compare(host, Qt::CaseInsensitive) == 0) return true;
    if (!name.startsWith(WildcardLabel)) return false;
    const QString parent = name.mid(WildcardLabel.size());
    // "*.example.org" leaves the parent "example.org"; "*.org" leaves "org", which has no dot and
    // is refused.
    if (!parent.contains('.') || parent.contains('*')) return false;
    const qsizetype firstDot = host.indexOf('.');
    // Exactly one non-empty label may stand before the parent: "mail.example.org" matches
    // "*.example.org", but "a.b.example.org" leaves "b.example.org" and does not.
    return firstDot > 0 && host.mid(firstDot + 1).compare(parent, Qt::CaseInsensitive) == 0;
}

}  // namespace

QString CertificateNameProblem(const QSslCertificate& certificate, const QString& host) {
    const auto altNames = certificate.subjectAlternativeNames();
    const QStringList dnsNames = altNames.values(QSsl::DnsEntry);
    const QStringList ipAddresses = altNames.values(QSsl::IpAddressEntry);
    if (dnsNames.isEmpty() && ipAddresses.isEmpty()) return {};

    const QHostAddress hostAddress(host);
    // Certificates carry international names in their ASCII form, so the host is converted once,
    // in the capture, before the DNS entries are compared.
    const bool admitted =
        hostAddress.isNull()
            ? std::any_of(dnsNames.begin(), dnsNames.end(),
                          [ace = QString::fromLatin1(QUrl::toAce(host))](const QString& name) {
                              return DnsNameMatches(name, ace);
                          })
            : std::any_of(ipAddresses.begin(), ipAddresses.end(), [&](const QString& address) {
                  // Compared as parsed addresses, so two spellings of one IPv6 address are equal.
                  return QHostAddress(address) == hostAddress;
              });
    if (admitted) return {};

    const QString names = (dnsNames + ipAddresses).join(", ");
    const QStringList commonNames = certificate.subjectInfo(QSslCertificate::CommonName);
    if (commonNames.isEmpty()) {
        return QCoreApplication::translate("CertificateNames",
                                           "the certificate is for %1, not for %2")
            .arg(names, host);
    }
    return QCoreApplication::translate("CertificateNames",
                                       "the certificate is for %1, not for %2 (its common name %3 "
                                       "does not count beside them)")
        .arg(names, host, commonNames.join(", "));
}

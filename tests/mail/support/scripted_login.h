// The login the scripted-server suites use, the exchange a good check sends with it, the
// server's part up to a login command, and time-outs short enough for quick tests yet long
// enough for a loaded machine.
#pragma once

#include "mail/pop3_client.h"
#include "support/scripted_server.h"

#include <QByteArray>
#include <QString>
#include <chrono>

namespace scripted {

using namespace std::chrono_literals;

inline const QString User = "alice";
inline const QString Password = "s3cret-Pw";
inline const QByteArray ExpectedExchange = "USER alice\r\nPASS s3cret-Pw\r\nSTAT\r\nQUIT\r\n";
inline constexpr TMailTimeouts ShortTimeouts{2s, 2s};

inline const QByteArray ImapCapabilities = "IMAP4rev1 AUTH=PLAIN AUTH=OAUTHBEARER SASL-IR";

// The server's part up to the login command heard: USER and PASS, or CAPA (offering
// OAUTHBEARER and XOAUTH2) and AUTH, for POP3; the greeting with imapCapabilities, then
// AUTHENTICATE or LOGIN, for IMAP.
inline TServerScript UpToTheLogin(TMailProtocol protocol, TMailAuth auth,
                                  const QByteArray& imapCapabilities = ImapCapabilities) {
    if (protocol == TMailProtocol::Imap)
        return {Say("* OK [CAPABILITY " + imapCapabilities + "] ready\r\n"), Hear()};
    const QByteArray greeting = "+OK POP3 ready\r\n";
    if (auth == TMailAuth::OAuth2)
        return {Say(greeting), Hear(), Say("+OK\r\nSASL OAUTHBEARER XOAUTH2\r\n.\r\n"), Hear()};
    return {Say(greeting), Hear(), Say("+OK\r\n"), Hear()};
}

inline TServerScript Then(TServerScript script, const std::vector<TServerStep>& rest) {
    script.insert(script.end(), rest.begin(), rest.end());
    return script;
}

}  // namespace scripted

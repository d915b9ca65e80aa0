// An IMAP server's side of a check and of a news connection, for the scripted server: a
// greeting that offers AUTHENTICATE PLAIN with SASL-IR and IDLE, so each login is one command.
#pragma once

#include "scripted_server.h"

#include <QByteArray>

#include <vector>

inline const QByteArray ImapIdleGreeting =
    "* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN SASL-IR IDLE] ready\r\n";

// Logged in, the mailbox examined (its EXISTS is no news), the IDLE taken; then the rest.
inline TServerScript IdlingScript(const std::vector<TServerStep>& rest = {}) {
    TServerScript script = {Say(ImapIdleGreeting),
                            Hear(),
                            Say("a1 OK\r\n"),
                            Hear(),
                            Say("* 2 EXISTS\r\n* 0 RECENT\r\na2 OK [READ-ONLY] done\r\n"),
                            Hear(),
                            Say("+ idling\r\n")};
    script.insert(script.end(), rest.begin(), rest.end());
    return script;
}

// A whole check: logged in, STATUS answered with the unseen count, LOGOUT.
inline TServerScript ImapCheckScript(int unseen) {
    return {Say(ImapIdleGreeting),
            Hear(),
            Say("a1 OK\r\n"),
            Hear(),
            Say("* STATUS \"INBOX\" (UNSEEN " + QByteArray::number(unseen) + ")\r\na2 OK\r\n"),
            Hear(),
            Say("* BYE logging out\r\na3 OK\r\n")};
}

#!/usr/bin/env python3
"""One mailbox check with Python's imaplib, the IMAP peer in bench/mail: connect, LOGIN,
STATUS INBOX (UNSEEN), LOGOUT; prints the unseen count.

    imaplib_check.py HOST PORT USER PASSWORD [CA_FILE]

With CA_FILE the connection is TLS from the first byte, verified against that CA alone."""
import imaplib
import re
import ssl
import sys


def main():
    host, port, user, password = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    if len(sys.argv) > 5:
        context = ssl.create_default_context(cafile=sys.argv[5])
        mailbox = imaplib.IMAP4_SSL(host, port, ssl_context=context)
    else:
        mailbox = imaplib.IMAP4(host, port)
    mailbox.login(user, password)
    _, data = mailbox.status("INBOX", "(UNSEEN)")
    mailbox.logout()
    print(re.search(rb"UNSEEN (\d+)", data[0]).group(1).decode())


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""One mailbox check with Python's poplib, the peer of ftlcd --check-mail in bench/mail:
connect, USER, PASS, STAT, QUIT; prints the message count.

    poplib_check.py HOST PORT USER PASSWORD [CA_FILE]

With CA_FILE the connection is TLS from the first byte, verified against that CA alone."""
import poplib
import ssl
import sys


def main():
    host, port, user, password = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    if len(sys.argv) > 5:
        context = ssl.create_default_context(cafile=sys.argv[5])
        mailbox = poplib.POP3_SSL(host, port, context=context)
    else:
        mailbox = poplib.POP3(host, port)
    mailbox.user(user)
    mailbox.pass_(password)
    count, _ = mailbox.stat()
    mailbox.quit()
    print(count)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The idle watch's mail server: on a free loopback port (printed first), refuses every POP3
session with a negative greeting, so each check fails at once, and prints a line for each."""
import socket
import sys

with socket.create_server(("127.0.0.1", 0)) as server:
    print(server.getsockname()[1], flush=True)
    while True:
        connection, _ = server.accept()
        with connection:
            connection.sendall(b"-ERR closed for the idle benchmark\r\n")
        print("refused", flush=True)

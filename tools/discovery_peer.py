#!/usr/bin/env python3
"""UDP test peer of LAN discovery, on 127.0.0.1 only: it plays the gateways
that answer a client's discovery request.

Every datagram "Searching orvixs\\n" that arrives is answered from the peer's
port, back to its sender, with each --reply in the order given (Python escapes
such as \\r and \\n are decoded, so a test can send line ends). Prints "PORT <n>"
once it listens and "REQUEST <host>:<port>" for every request it answered.
Ends when its standard input closes.
"""
import argparse
import codecs
import socket
import sys
import threading

REQUEST = b"Searching orvixs\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0, help="port to listen on (0: any free)")
    parser.add_argument("--reply", action="append", default=[], help="a reply to send")
    args = parser.parse_args()
    replies = [codecs.decode(text, "unicode_escape").encode("latin-1") for text in args.reply]

    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", args.port))
    print("PORT %d" % sock.getsockname()[1], flush=True)

    def serve():
        while True:
            data, sender = sock.recvfrom(2048)
            if data != REQUEST:
                continue
            print("REQUEST %s:%d" % sender, flush=True)
            for reply in replies:
                sock.sendto(reply, sender)

    threading.Thread(target=serve, daemon=True).start()
    sys.stdin.read()


if __name__ == "__main__":
    main()

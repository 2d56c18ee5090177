#!/usr/bin/env python3
"""TLS test peer for the transport layer, on 127.0.0.1 only.

Each connection may first speak plain text (--preamble: read one line, answer
with the given text), then turns into a TLS 1.2 server with the given
certificate, then echoes what it receives (--mode echo) or stays silent
(--mode silent). Prints "PORT <n>" once it listens.
"""
import argparse
import socket
import ssl
import sys
import threading


def read_plain_line(conn):
    # Byte by byte, so that no TLS byte of the client is swallowed.
    line = b""
    while not line.endswith(b"\n"):
        byte = conn.recv(1)
        if not byte:
            return None
        line += byte
    return line


def serve(conn, args, context):
    try:
        if args.preamble is not None:
            if read_plain_line(conn) is None:
                return
            conn.sendall(args.preamble.encode() + b"\n")
        tls = context.wrap_socket(conn, server_side=True)
        if args.mode == "silent":
            while tls.recv(4096):
                pass
            return
        while True:
            data = tls.recv(4096)
            if not data:
                return
            tls.sendall(data)
    except (OSError, ssl.SSLError):
        pass
    finally:
        conn.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--preamble", default=None)
    parser.add_argument("--mode", choices=["echo", "silent"], default="echo")
    parser.add_argument("--tls13-only", action="store_true")
    args = parser.parse_args()

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    if args.tls13_only:
        context.minimum_version = ssl.TLSVersion.TLSv1_3
    context.load_cert_chain(args.cert, args.key)

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print("PORT %d" % listener.getsockname()[1], flush=True)
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=serve, args=(conn, args, context), daemon=True).start()


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)

#!/usr/bin/env python3
"""A relay test peer: plain TCP on 127.0.0.1, speaking the relay handshake.

Started by the tests. It listens on --port (0 = a free port) and prints
"PORT <port>" on stdout. For each connection it reads the 244-byte
handshake block and checks it against --hash (64 hexadecimal digits),
--devid, --clientid and --target:

  bytes 0-15    hash bytes 1 to 16
  bytes 16-19   device number, 32-bit little-endian
  bytes 20-35   hash bytes 17 to 32
  bytes 36-43   client id, 64-bit little-endian
  bytes 44..    the target text, each character as two upper-case hex digits
  the rest      the ASCII digit "0"

A block that does not check is answered "EC403" and reported as BADBLOCK.
A good block is answered as --mode says:

  ok          "OK", then the connection is joined to the gateway peer on
              127.0.0.1:--gateway-port
  wa:<n>      "WA" and two filler characters n times (the client sends the
              block again after each), then as "ok"
  ec:<text>   "EC" followed by <text> (three digits, or garbage), then close
  refuse      two other letters ("NO"), then close
  hash        the one-character refusal "#", then close

Lines on stdout: BLOCK (a good block), BADBLOCK, JOINED, CLOSED.
The command "mode <mode>" on stdin changes the mode for later connections
(answered by MODE).
"""

import argparse
import socket
import struct
import sys
import threading

BLOCK_SIZE = 244


def say(text):
    with OUT_LOCK:
        sys.stdout.write(text + "\n")
        sys.stdout.flush()


OUT_LOCK = threading.Lock()


def expected_block(args):
    digest = bytes.fromhex(args.hash)
    block = digest[:16]
    block += struct.pack("<i", args.devid)
    block += digest[16:32]
    block += struct.pack("<q", args.clientid)
    block += "".join("%02X" % ord(c) for c in args.target).encode("ascii")
    return block + b"0" * (BLOCK_SIZE - len(block))


def read_exactly(conn, count):
    data = b""
    while len(data) < count:
        chunk = conn.recv(count - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def pump(source, sink):
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            sink.sendall(data)
    except OSError:
        pass
    for s in (source, sink):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def serve(conn, args):
    wanted = expected_block(args)
    mode = args.mode
    waits = int(mode[3:]) if mode.startswith("wa:") else 0
    try:
        while True:
            block = read_exactly(conn, BLOCK_SIZE)
            if block is None:
                return
            if block != wanted:
                say("BADBLOCK")
                conn.sendall(b"EC403")
                return
            say("BLOCK")
            if waits > 0:
                waits -= 1
                conn.sendall(b"WA00")
                continue
            break
        if mode.startswith("ec:"):
            conn.sendall(b"EC" + mode[3:].encode("ascii"))
            return
        if mode == "refuse":
            conn.sendall(b"NO")
            return
        if mode == "hash":
            conn.sendall(b"#")
            return
        gateway = socket.create_connection(("127.0.0.1", args.gateway_port))
        conn.sendall(b"OK")
        say("JOINED")
        there = threading.Thread(target=pump, args=(conn, gateway), daemon=True)
        there.start()
        pump(gateway, conn)
        there.join()
        gateway.close()
    except OSError:
        pass
    finally:
        conn.close()
        say("CLOSED")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--gateway-port", type=int, default=0)
    parser.add_argument("--hash", required=True)
    parser.add_argument("--devid", type=int, default=0)
    parser.add_argument("--clientid", type=int, default=0)
    parser.add_argument("--target", default="127.0.0.1 2199")
    parser.add_argument("--mode", default="ok")
    args = parser.parse_args()

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", args.port))
    listener.listen(16)
    say("PORT %d" % listener.getsockname()[1])

    def accept_loop():
        while True:
            try:
                conn, _ = listener.accept()
            except OSError:
                return
            threading.Thread(target=serve, args=(conn, args), daemon=True).start()

    threading.Thread(target=accept_loop, daemon=True).start()
    # Runs until stdin closes (the test ends the process).
    for line in sys.stdin:
        if line.startswith("mode "):
            args.mode = line[5:].strip()
            say("MODE " + args.mode)
    listener.close()


if __name__ == "__main__":
    main()

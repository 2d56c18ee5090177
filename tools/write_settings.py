#!/usr/bin/env python3
"""Writes an orvix settings file ("settings.ocf") holding one gateway account.

Used by tools/screenshot-run to start the real program on an account for the
gateway test peer. Written from the file format, apart from the client code:

  the file      one zlib stream (level 9) of counted strings
  a string      its UTF-16 code unit count (32-bit little-endian), then the
                code units (little-endian)
  the content   the header "orvixSettingsV1l", the 21 global values, the
                current account index, the account count, the accounts
  an account    "osv13" and its fields (see ACCOUNT below); the user name,
                password, shared key, serial and local host are scrambled

The scrambler constants are the defaults of the program's configuration file
(section [scrambler]); run the program without a configuration file of its
own, or with one that keeps them.
"""

import argparse
import os
import struct
import sys
import zlib

ADDEND = 0x7F4A
MULTIPLIER = 0x9E37
KEY_USERNAME = 0x51C3
KEY_PASSWORD = 0x2E87
KEY_SHAREDKEY = 0x6B19
KEY_SERIAL = 0x13F5
KEY_LOCALHOST = 0x4AD2


def scramble(text, key):
    """The UTF-8 bytes of text, each xor the key's high byte, as upper-case hex."""
    out = []
    for byte in text.encode("utf-8"):
        scrambled = byte ^ (key >> 8)
        out.append("%02X" % scrambled)
        key = (ADDEND - MULTIPLIER * (scrambled + key)) & 0xFFFF
    return "".join(out)


def counted(text):
    units = text.encode("utf-16-le")
    return struct.pack("<i", len(units) // 2) + units


def global_values(width, height, language):
    return [
        "",            # device name
        "0",           # device name changed
        "1",           # introduction done
        "0",           # window state: normal
        "0", "0",      # window left, top
        str(width), str(height),
        "",            # no settings PIN
        "0", "0", "0", "0", "0", "0", "0",  # PIN asked for: none of the dialogs
        "0", "0", "0",  # full-screen buttons, auto snapshot, auto hide
        "1",           # interface scale
        language,
    ]


def account(args):
    return [
        "osv13",
        args.name,
        scramble(args.user, KEY_USERNAME),
        scramble(args.password, KEY_PASSWORD),
        scramble(args.sharedkey, KEY_SHAREDKEY),
        scramble("", KEY_SERIAL),
        scramble(args.host, KEY_LOCALHOST),
        str(args.port),
        "",            # remote host
        "2199",        # remote port
        "0", "60",     # return to page, after seconds
        "",            # configuration hash: none downloaded yet
        str(args.profile),
        "1", "0",      # energy management enabled, set up
        "-2",          # preferred design: the gateway's
        "0", "0", "0", "0",
        "0",           # alerts since
        "0",           # client id: made on load
        "0",           # relay service: not used
        args.fingerprint.lower(),
        str(args.design), str(args.scheme), "0",  # design, colour scheme, automatic dark mode
        "0",           # offered profiles
    ]


def settings_bytes(args):
    items = (["orvixSettingsV1l"] + global_values(args.width, args.height, args.language) +
             ["0", "1"] + account(args))
    return zlib.compress(b"".join(counted(item) for item in items), 9)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="the settings file to write")
    parser.add_argument("--port", type=int, required=True, help="the gateway's port")
    parser.add_argument("--host", default="127.0.0.1",
                        help="the gateway's address (empty: an account that does not connect)")
    parser.add_argument("--fingerprint", required=True,
                        help="SHA-256 of the gateway's certificate, 64 hex digits")
    parser.add_argument("--name", default="Sample gateway")
    parser.add_argument("--user", default="u")
    parser.add_argument("--password", default="p")
    parser.add_argument("--sharedkey", default="k")
    parser.add_argument("--profile", type=int, default=3)
    parser.add_argument("--width", type=int, default=400)
    parser.add_argument("--height", type=int, default=650)
    parser.add_argument("--language", default="en")
    parser.add_argument("--design", type=int, default=1, help="1 design one, 0 classic")
    parser.add_argument("--scheme", type=int, default=1, help="design one's colour scheme, 0 to 6")
    args = parser.parse_args()
    fingerprint = args.fingerprint.replace(":", "")
    if len(fingerprint) != 64 or any(c not in "0123456789abcdefABCDEF" for c in fingerprint):
        sys.exit("write_settings.py: the fingerprint must be 64 hex digits")
    args.fingerprint = fingerprint

    data = settings_bytes(args)
    # Owner only, like the program's own: the file holds credentials.
    temporary = args.out + ".new"
    descriptor = os.open(temporary, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(descriptor, "wb") as out:
        out.write(data)
    os.replace(temporary, args.out)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Converts an X window dump (xwd's output) of a true-colour screen to PNG.

Usage: xwd_to_png.py IN.xwd OUT.png

Reads the dumps that Xvfb's 24-bit screens give (ZPixmap, 24 or 32 bits per
pixel, 8-bit colour masks); anything else is refused with a message.
"""

import struct
import sys
import zlib

HEADER_FIELDS = 25
ZPIXMAP = 2
TRUE_COLOR = 4
DIRECT_COLOR = 5
COLOR_ENTRY_BYTES = 12


class XwdError(Exception):
    pass


def byte_index(mask, byte_order, pixel_bytes):
    """Where an 8-bit colour mask lies in a pixel's bytes."""
    for shift in range(0, pixel_bytes * 8, 8):
        if mask == 0xFF << shift:
            return shift // 8 if byte_order == 0 else pixel_bytes - 1 - shift // 8
    raise XwdError("colour mask 0x%x is not one whole byte" % mask)


def read_xwd(data):
    """(width, height, RGB bytes) of a dump."""
    if len(data) < HEADER_FIELDS * 4:
        raise XwdError("file too short for an xwd header")
    fields = struct.unpack(">%dI" % HEADER_FIELDS, data[:HEADER_FIELDS * 4])
    (header_size, version, pixmap_format, _depth, width, height, _xoffset, byte_order,
     _unit, _bit_order, _pad, bits_per_pixel, bytes_per_line, visual_class,
     red_mask, green_mask, blue_mask, _bits_per_rgb, _entries, ncolors) = fields[:20]
    if version != 7 or pixmap_format != ZPIXMAP:
        raise XwdError("not a version 7 ZPixmap dump")
    if visual_class not in (TRUE_COLOR, DIRECT_COLOR) or bits_per_pixel not in (24, 32):
        raise XwdError("only 24- and 32-bit true-colour dumps are read (got %d bits, visual %d)"
                       % (bits_per_pixel, visual_class))
    pixel_bytes = bits_per_pixel // 8
    if bytes_per_line < width * pixel_bytes:
        raise XwdError("line length %d too short for width %d" % (bytes_per_line, width))
    start = header_size + ncolors * COLOR_ENTRY_BYTES
    if len(data) < start + bytes_per_line * height:
        raise XwdError("file too short for a %dx%d image" % (width, height))
    channels = [byte_index(mask, byte_order, pixel_bytes)
                for mask in (red_mask, green_mask, blue_mask)]
    rgb = bytearray(width * height * 3)
    for y in range(height):
        row = data[start + y * bytes_per_line:start + y * bytes_per_line + width * pixel_bytes]
        line = memoryview(rgb)[y * width * 3:(y + 1) * width * 3]
        for channel, index in enumerate(channels):
            line[channel::3] = row[index::pixel_bytes]
    return width, height, bytes(rgb)


def png_chunk(kind, body):
    return (struct.pack(">I", len(body)) + kind + body +
            struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))


def png_bytes(width, height, rgb):
    stride = width * 3
    # Filter type 0 (none) before every row.
    raw = b"".join(b"\0" + rgb[y * stride:(y + 1) * stride] for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" +
            png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            png_chunk(b"IDAT", zlib.compress(raw, 6)) +
            png_chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[2])
    try:
        with open(sys.argv[1], "rb") as source:
            width, height, rgb = read_xwd(source.read())
        with open(sys.argv[2], "wb") as out:
            out.write(png_bytes(width, height, rgb))
    except XwdError as error:
        sys.exit("xwd_to_png.py: %s: %s" % (sys.argv[1], error))
    except OSError as error:
        sys.exit("xwd_to_png.py: %s" % error)


if __name__ == "__main__":
    main()

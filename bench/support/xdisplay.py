"""Which X server the start cases of bench/startup-run show on.

A server that ended without cleaning up leaves its socket (/tmp/.X11-unix/XN) and its lock
file (/tmp/.XN-lock) behind: neither tells that a server runs there. A display is taken as
running only when a server answers an X connection setup on it.
"""
import os
import pathlib
import socket
import struct
import subprocess
import time

SOCKETS = pathlib.Path("/tmp/.X11-unix")
LOCKS = pathlib.Path("/tmp")
# An X connection setup: little-endian, protocol 11.0, no authorisation.
SETUP = struct.pack("<cxHHHH2x", b"l", 11, 0, 0, 0)


def answers(number, sockets=SOCKETS, timeout=2.0):
    """Whether an X server answers a connection setup on display number (on its socket file,
    or the abstract socket of the same name): any reply (success, failure or a request for
    authorisation) comes from a live server; a socket left behind refuses the connection."""
    path = str(sockets / f"X{number}")
    for address in ("\0" + path, path):
        try:
            with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
                connection.settimeout(timeout)
                connection.connect(address)
                connection.sendall(SETUP)
                reply = connection.recv(1)
        except OSError:
            continue
        if reply in (b"\0", b"\1", b"\2"):
            return True
    return False


def lock_holder(number, locks=LOCKS):
    """The process that holds display number's lock file while it lives, else None."""
    try:
        pid = int((locks / f".X{number}-lock").read_text().strip())
    except (OSError, ValueError):
        return None
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return None
    except PermissionError:
        pass  # another user's live process
    return pid


def within(seconds, check):
    """Waits until check() holds, looking ten times a second; whether it did."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if check():
            return True
        time.sleep(0.1)
    return bool(check())


class XServer:
    """The X server at display (":N") when one answers there, else an Xvfb of our own: on that
    number, or (display None) on a free one it picks. Raises RuntimeError when none can be
    had: a live process holds the display's lock without a server answering, or Xvfb fails."""

    def __init__(self, display, wait_seconds=10):
        self.process = None
        number = display.lstrip(":") if display else None
        if number is not None and answers(number):
            self.display = display
            return
        if number is not None:
            holder = lock_holder(number)
            if holder is not None:
                if within(wait_seconds, lambda: answers(number)):
                    self.display = display
                    return
                raise RuntimeError(f"process {holder} holds the lock of display {display}, "
                                   "but no X server answers there")
        read, write = os.pipe()
        where = [display] if display else ["-displayfd", str(write)]
        self.process = subprocess.Popen(
            ["Xvfb", *where, "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        if not display:
            with os.fdopen(read) as chosen:
                number = chosen.readline().strip()
        else:
            os.close(read)
        self.display = f":{number}"
        if not within(wait_seconds, lambda: self.process.poll() is not None or answers(number)) \
                or self.process.poll() is not None:
            self.stop()
            raise RuntimeError(f"no X server on {self.display}")

    def stop(self):
        if self.process:
            self.process.terminate()
            self.process.wait()
            self.process = None

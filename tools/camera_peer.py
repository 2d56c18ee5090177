#!/usr/bin/env python3
"""Camera test peer: plain HTTP on 127.0.0.1, serving picture streams.

Started with --pictures FOLDER, which holds the stream's frames as
"frame*.jpg" (served in name order) and the single pictures "snap.jpg" and
"snap.png". Prints "PORT <n>" once it listens, then one line per request:

  REQUEST {"method": ..., "path": ..., "body": ..., "authorization": ...,
           "time": <seconds>}

Paths, with their query parameters:

  /stream       "multipart/x-mixed-replace" stream of the frames, over and over
                  boundary=TEXT  the part boundary (default "orvixcam")
                  interval=MS    pause after each part (default 30)
                  caps=1         part header names in capitals
                  nolength=K     every K-th part goes without Content-Length
                  length=N       every part announces N bytes (and sends its own)
                  garble=1       the parts carry bytes that are no picture
                  longline=1     20000 bytes without a line feed instead of parts
                  frames=N       the connection is closed after N parts
                  stall=N        after N parts nothing more is sent; the
                                 connection stays open until the client goes
  /snap.jpg     one picture with its Content-Length, then the connection closes
  /snap.png       nolength=1     without Content-Length, ended by closing
  /page.html    a text/html page
  /ptz/status   a pan/tilt/zoom position reply (text/plain)
                  dialect=kv|status|abs|xml  the reply's dialect (default kv)
  /ptz/...      any other pan/tilt/zoom command: "OK" (the request line and its
                body show in the REQUEST line)
  /drop         the connection closes without an answer
  /hang         nothing is ever answered

Authentication, on any path: auth=basic or auth=digest asks for the user and
password given by --user and --password (default "viewer" and "s3cret pass"),
else 401 (with a fresh Digest challenge for auth=digest). auth=digest-twice
refuses every request with a fresh challenge, a right answer included.
"""
import argparse
import base64
import json
import os
import secrets
import socketserver
import sys
import threading
import time
import urllib.parse

from service_peer import digest_answer_valid, parse_params

OUT_LOCK = threading.Lock()
# Position replies of pan/tilt/zoom cameras, in the three dialects cameras speak.
PTZ_REPLIES = {
    "kv": "pan=10\ntilt=-5\nzoom=250\n",
    "status": "status.Postion[0]=12.5\nstatus.Postion[1]=30\nstatus.Postion[2]=64\n",
    "abs": "status.AbsPosition[0]=1234\nstatus.AbsPosition[1]=-500\n"
           "status.AbsPosition[2]=200\n",
    "xml": "<PTZStatus>\n<AbsoluteHigh>\n<azimuth>900</azimuth>\n"
           "<elevation>30</elevation>\n<absoluteZoom>20</absoluteZoom>\n</AbsoluteHigh>\n"
           "</PTZStatus>\n",
}
REALM = "camera"
OPAQUE = "c4m0paque"


def say(text):
    with OUT_LOCK:
        sys.stdout.write(text + "\n")
        sys.stdout.flush()


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        try:
            request_line = self.rfile.readline(65537).decode("latin-1").strip()
            headers = {}
            while True:
                line = self.rfile.readline(65537).decode("latin-1").strip()
                if not line:
                    break
                name, _, value = line.partition(":")
                headers[name.strip().lower()] = value.strip()
            method, _, rest = request_line.partition(" ")
            path = rest.rsplit(" ", 1)[0]
            length = int(headers.get("content-length", "0") or "0")
            body = self.rfile.read(min(length, 65536)).decode("latin-1") if length > 0 else ""
            say("REQUEST " + json.dumps({
                "method": method, "path": path, "body": body,
                "authorization": headers.get("authorization", ""),
                "time": time.monotonic()}))
            url = urllib.parse.urlsplit(path)
            query = dict(urllib.parse.parse_qsl(url.query))
            if not self.authorized(query.get("auth"), method, path,
                                   headers.get("authorization", "")):
                self.refuse(query.get("auth"))
            else:
                self.serve(url.path, query)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def authorized(self, auth, method, path, given):
        server = self.server
        if auth == "basic":
            token = base64.b64encode(
                ("%s:%s" % (server.user, server.password)).encode()).decode()
            return given == "Basic " + token
        if auth == "digest":
            if not given.startswith("Digest "):
                return False
            params = parse_params(given[len("Digest "):])
            challenge = {"realm": REALM, "nonce": params.get("nonce"), "qop": "auth",
                         "opaque": OPAQUE}
            with server.lock:
                issued = params.get("nonce") in server.nonces
            return issued and digest_answer_valid(params, method, path, "", server.user,
                                                  server.password, challenge)
        return auth != "digest-twice"

    def refuse(self, auth):
        headers = ""
        if auth in ("digest", "digest-twice"):
            nonce = base64.b64encode(secrets.token_bytes(12)).decode()
            with self.server.lock:
                self.server.nonces.add(nonce)
            headers = ('WWW-Authenticate: Digest realm="%s", nonce="%s", qop="auth", '
                       'opaque="%s"\r\n' % (REALM, nonce, OPAQUE))
        self.answer("401 Unauthorized", "text/html", b"denied", headers)

    def serve(self, path, query):
        if path == "/stream":
            self.stream(query)
        elif path in ("/snap.jpg", "/snap.png"):
            data = self.picture(path[1:])
            kind = "image/jpeg" if path.endswith("jpg") else "image/png"
            if query.get("nolength") == "1":
                self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Type: %s\r\n"
                                 b"Connection: close\r\n\r\n" % kind.encode() + data)
            else:
                self.answer("200 OK", kind, data)
        elif path == "/page.html":
            self.answer("200 OK", "text/html; charset=utf-8", b"<html>camera</html>")
        elif path == "/ptz/status":
            reply = PTZ_REPLIES.get(query.get("dialect", "kv"), "")
            self.answer("200 OK", "text/plain", reply.encode())
        elif path.startswith("/ptz/"):
            self.answer("200 OK", "text/plain", b"OK")
        elif path == "/drop":
            pass
        elif path == "/hang":
            self.wait_for_client()
        else:
            self.answer("404 Not Found", "text/html", b"no such camera")

    def stream(self, query):
        boundary = query.get("boundary", "orvixcam").encode()
        interval = int(query.get("interval", "30")) / 1000.0
        caps = query.get("caps") == "1"
        nolength = int(query.get("nolength", "0"))
        frames = int(query.get("frames", "0"))
        stall = int(query.get("stall", "0"))
        announce = query.get("length")
        self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; "
                         b"boundary=" + boundary + b"\r\n\r\n")
        if query.get("longline") == "1":
            self.wfile.write(b"x" * 20000)
            self.wait_for_client()
            return
        names = sorted(n for n in os.listdir(self.server.pictures) if n.startswith("frame"))
        sent = 0
        while True:
            data = self.picture(names[sent % len(names)])
            if query.get("garble") == "1":
                data = b"no picture here " * 8
            sent += 1
            head = b"--" + boundary + b"\r\nContent-Type: image/jpeg\r\n"
            if not (nolength and sent % nolength == 0):
                head += b"Content-Length: %s\r\n" % (announce or str(len(data))).encode()
            if caps:
                head = head.upper()
            self.wfile.write(head + b"\r\n" + data + b"\r\n")
            self.wfile.flush()
            if frames and sent >= frames:
                return
            if stall and sent >= stall:
                self.wait_for_client()
                return
            time.sleep(interval)

    def picture(self, name):
        with open(os.path.join(self.server.pictures, name), "rb") as f:
            return f.read()

    def wait_for_client(self):
        """Sends nothing until the client closes the connection."""
        while self.connection.recv(4096):
            pass

    def answer(self, status, content_type, data, headers=""):
        self.wfile.write(("HTTP/1.1 %s\r\nContent-Type: %s\r\nContent-Length: %d\r\n%s"
                          "Connection: close\r\n\r\n"
                          % (status, content_type, len(data), headers)).encode() + data)


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pictures", required=True)
    parser.add_argument("--user", default="viewer")
    parser.add_argument("--password", default="s3cret pass")
    args = parser.parse_args()
    server = Server(("127.0.0.1", 0), Handler)
    server.pictures = args.pictures
    server.user = args.user
    server.password = args.password
    server.nonces = set()
    server.lock = threading.Lock()
    say("PORT %d" % server.server_address[1])
    server.serve_forever()


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        pass

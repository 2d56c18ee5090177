#!/usr/bin/env python3
"""HTTPS (or, with --plain, HTTP) test peer of the maker's web service and of
the plain web servers the HTTP client talks to, on 127.0.0.1 only.

Answers the form posts for relay tokens ("/iphone/getOCSClientToken.php") and
gateway certificate fingerprints ("/iphone/getAppCert.php"), and any other path
with the configured body. What it does is read from a JSON control file before
every request, so that a test can change it between cases:

  mode        "normal" (default), "redirect-same", "redirect-relative",
              "redirect-other-host", "redirect-http", "redirect-loop",
              "stall", "garbage", "chunked", "huge-length" (announces a
              Content-Length of 10^12 and closes), "no-length" (a body
              without Content-Length, ended by closing), "raw" (writes
              the text of "raw", each character as one byte, and closes)
  status      HTTP status of normal answers (default 200)
  tokenReply  body of the token answer
  certReply   body of the certificate answer
  body        body of the answer for other paths (without it they get 404)
  contentType its Content-Type (default "text/plain")
  auth        "basic" or "digest": every request must carry a valid
              Authorization for user and password, else 401 (with a Digest
              challenge made of the "challenge" object's parameters)
  user, password, challenge   for auth (challenge: realm, nonce, qop,
              algorithm, opaque; qop and algorithm as sent)

Redirects point at "/moved" + the original path, which is always answered
normally. Each request is appended to the log file as one JSON line (method,
path, host header, authorization header, body). Prints "PORT <n>" once it
listens.
"""
import argparse
import base64
import hashlib
import http.server
import json
import ssl
import threading
import time

DEFAULT_TOKEN = "00112233445566778899AABBCCDDEEFF 1700000000 4711 127.0.0.1 2200"
DEFAULT_CERT = "OK " + "ab" * 32


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def control(self):
        try:
            with open(self.server.control_file) as f:
                return json.load(f)
        except (OSError, ValueError, TypeError):
            return {}

    def record(self, body):
        if not self.server.log_file:
            return
        entry = {"method": self.command, "path": self.path,
                 "host": self.headers.get("Host", ""),
                 "authorization": self.headers.get("Authorization", ""),
                 "body": body}
        with self.server.log_lock, open(self.server.log_file, "a") as f:
            f.write(json.dumps(entry) + "\n")

    def do_GET(self):
        self.handle_request()

    def do_POST(self):
        self.handle_request()

    def do_DELETE(self):
        self.handle_request()

    def handle_request(self):
        length = int(self.headers.get("Content-Length", "0") or "0")
        body = self.rfile.read(length).decode("utf-8", "replace")
        self.record(body)
        control = self.control()
        mode = control.get("mode", "normal")
        moved = self.path.startswith("/moved/")
        port = self.server.server_address[1]
        scheme = "http" if self.server.plain else "https"
        if not self.authorized(control, body):
            self.refuse(control)
        elif mode.startswith("redirect-") and (not moved or mode == "redirect-loop"):
            targets = {
                "redirect-same": "%s://127.0.0.1:%d/moved%s" % (scheme, port, self.path),
                "redirect-relative": "/moved" + self.path,
                "redirect-other-host": "%s://localhost:%d/moved%s" % (scheme, port, self.path),
                "redirect-http": "http://127.0.0.1:%d/moved%s" % (port, self.path),
                "redirect-loop": "%s://127.0.0.1:%d/moved%s" % (scheme, port, self.path),
            }
            self.answer(302, b"", {"Location": targets[mode]})
        elif mode == "stall":
            time.sleep(30)
        elif mode == "garbage":
            self.wfile.write(b"\x00\x01 this is not HTTP\r\n\r\n")
            self.close_connection = True
        elif mode == "huge-length":
            self.send_response(200)
            self.send_header("Content-Length", str(10 ** 12))
            self.end_headers()
            self.wfile.write(b"only a few bytes")
            self.close_connection = True
        elif mode == "raw":
            self.wfile.write(control.get("raw", "").encode("latin-1"))
            self.close_connection = True
        elif mode == "no-length":
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.end_headers()
            self.wfile.write(control.get("body", "").encode("utf-8"))
            self.close_connection = True
        else:
            path = self.path[len("/moved"):] if moved else self.path
            self.answer_service(path, control, mode == "chunked")

    def authorized(self, control, body):
        auth = control.get("auth")
        given = self.headers.get("Authorization", "")
        user, password = control.get("user", ""), control.get("password", "")
        if auth == "basic":
            token = base64.b64encode(("%s:%s" % (user, password)).encode()).decode()
            return given == "Basic " + token
        if auth == "digest":
            return given.startswith("Digest ") and digest_answer_valid(
                parse_params(given[len("Digest "):]), self.command, self.path, body,
                user, password, control.get("challenge", {}))
        return True

    def refuse(self, control):
        headers = {}
        if control.get("auth") == "digest":
            challenge = control.get("challenge", {})
            parts = ['%s="%s"' % (name, challenge[name])
                     for name in ("realm", "nonce", "qop", "opaque") if name in challenge]
            if "algorithm" in challenge:
                parts.append("algorithm=" + challenge["algorithm"])
            headers["WWW-Authenticate"] = "Digest " + ", ".join(parts)
        self.answer(401, b"denied", headers)

    def answer_service(self, path, control, chunked):
        if path == "/iphone/getOCSClientToken.php":
            text = control.get("tokenReply", DEFAULT_TOKEN)
        elif path == "/iphone/getAppCert.php":
            text = control.get("certReply", DEFAULT_CERT)
        elif "body" in control:
            text = control["body"]
        else:
            self.answer(404, b"not found", {})
            return
        data = text.encode("utf-8")
        status = int(control.get("status", 200))
        if not chunked:
            self.answer(status, data, {}, control.get("contentType", "text/plain"))
            return
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        for i in range(0, len(data), 7):
            part = data[i:i + 7]
            self.wfile.write(b"%x\r\n%s\r\n" % (len(part), part))
        self.wfile.write(b"0\r\n\r\n")

    def answer(self, status, data, headers, content_type="text/plain"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        for name, value in headers.items():
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)


def parse_params(text):
    """name=value pairs separated by commas; values may be quoted."""
    params, i = {}, 0
    while i < len(text):
        while i < len(text) and text[i] in ", ":
            i += 1
        equals = text.find("=", i)
        if equals < 0:
            break
        name, i = text[i:equals].strip(), equals + 1
        if i < len(text) and text[i] == '"':
            end = text.find('"', i + 1)
            end = len(text) if end < 0 else end
            params[name], i = text[i + 1:end], end + 1
        else:
            end = text.find(",", i)
            end = len(text) if end < 0 else end
            params[name], i = text[i:end].strip(), end
    return params


def digest_answer_valid(params, method, path, body, user, password, challenge):
    """Whether the parsed Digest answer params are right for the request and
    the challenge (realm, nonce, qop, algorithm, opaque as sent)."""

    def h(text):
        return hashlib.md5(text.encode("utf-8")).hexdigest()

    if (params.get("username") != user or params.get("uri") != path
            or params.get("nonce") != challenge.get("nonce")
            or params.get("realm") != challenge.get("realm")):
        return False
    ha1 = h("%s:%s:%s" % (user, challenge.get("realm"), password))
    if challenge.get("algorithm") == "MD5-sess":
        ha1 = h("%s:%s:%s" % (ha1, params["nonce"], params.get("cnonce", "")))
    qop = params.get("qop")
    a2 = "%s:%s" % (method, path)
    if qop == "auth-int":
        a2 += ":" + h(body)
    if qop:
        expected = h(":".join([ha1, params["nonce"], params.get("nc", ""),
                               params.get("cnonce", ""), qop, h(a2)]))
    else:
        expected = h("%s:%s:%s" % (ha1, params["nonce"], h(a2)))
    return (params.get("response") == expected
            and params.get("opaque") == challenge.get("opaque"))


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def finish_request(self, request, client_address):
        if self.plain:
            self.RequestHandlerClass(request, client_address, self)
            return
        # TLS in the connection's own thread, so a slow client holds up no other.
        try:
            tls = self.context.wrap_socket(request, server_side=True)
        except OSError:
            return
        try:
            self.RequestHandlerClass(tls, client_address, self)
        finally:
            tls.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", default="")
    parser.add_argument("--key", default="")
    parser.add_argument("--plain", action="store_true", help="HTTP without TLS")
    parser.add_argument("--control", default="")
    parser.add_argument("--log", default="")
    args = parser.parse_args()

    server = Server(("127.0.0.1", 0), Handler)
    server.control_file = args.control
    server.log_file = args.log
    server.log_lock = threading.Lock()
    server.plain = args.plain
    if not args.plain:
        server.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        server.context.load_cert_chain(args.cert, args.key)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        pass

#!/usr/bin/env python3
"""HTTPS test peer of the maker's web service, on 127.0.0.1 only.

Answers the form posts for relay tokens ("/iphone/getOCSClientToken.php") and
gateway certificate fingerprints ("/iphone/getAppCert.php"). What it does is
read from a JSON control file before every request, so that a test can change
it between cases:

  mode        "normal" (default), "redirect-same", "redirect-relative",
              "redirect-other-host", "redirect-http", "redirect-loop",
              "stall", "garbage", "chunked"
  status      HTTP status of normal answers (default 200)
  tokenReply  body of the token answer
  certReply   body of the certificate answer

Redirects point at "/moved" + the original path, which is always answered
normally. Each request is appended to the log file as one JSON line (method,
path, host header, body). Prints "PORT <n>" once it listens.
"""
import argparse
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
                 "host": self.headers.get("Host", ""), "body": body}
        with self.server.log_lock, open(self.server.log_file, "a") as f:
            f.write(json.dumps(entry) + "\n")

    def do_GET(self):
        self.handle_request()

    def do_POST(self):
        self.handle_request()

    def handle_request(self):
        length = int(self.headers.get("Content-Length", "0") or "0")
        body = self.rfile.read(length).decode("utf-8", "replace")
        self.record(body)
        control = self.control()
        mode = control.get("mode", "normal")
        moved = self.path.startswith("/moved/")
        port = self.server.server_address[1]
        if mode.startswith("redirect-") and (not moved or mode == "redirect-loop"):
            targets = {
                "redirect-same": "https://127.0.0.1:%d/moved%s" % (port, self.path),
                "redirect-relative": "/moved" + self.path,
                "redirect-other-host": "https://localhost:%d/moved%s" % (port, self.path),
                "redirect-http": "http://127.0.0.1:%d/moved%s" % (port, self.path),
                "redirect-loop": "https://127.0.0.1:%d/moved%s" % (port, self.path),
            }
            self.answer(302, b"", {"Location": targets[mode]})
        elif mode == "stall":
            time.sleep(30)
        elif mode == "garbage":
            self.wfile.write(b"\x00\x01 this is not HTTP\r\n\r\n")
            self.close_connection = True
        else:
            path = self.path[len("/moved"):] if moved else self.path
            self.answer_service(path, control, mode == "chunked")

    def answer_service(self, path, control, chunked):
        if path == "/iphone/getOCSClientToken.php":
            text = control.get("tokenReply", DEFAULT_TOKEN)
        elif path == "/iphone/getAppCert.php":
            text = control.get("certReply", DEFAULT_CERT)
        else:
            self.answer(404, b"not found", {})
            return
        data = text.encode("utf-8")
        status = int(control.get("status", 200))
        if not chunked:
            self.answer(status, data, {})
            return
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        for i in range(0, len(data), 7):
            part = data[i:i + 7]
            self.wfile.write(b"%x\r\n%s\r\n" % (len(part), part))
        self.wfile.write(b"0\r\n\r\n")

    def answer(self, status, data, headers):
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(data)))
        for name, value in headers.items():
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def finish_request(self, request, client_address):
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
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--control", default="")
    parser.add_argument("--log", default="")
    args = parser.parse_args()

    server = Server(("127.0.0.1", 0), Handler)
    server.control_file = args.control
    server.log_file = args.log
    server.log_lock = threading.Lock()
    server.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    server.context.load_cert_chain(args.cert, args.key)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        pass

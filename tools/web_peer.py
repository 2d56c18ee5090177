#!/usr/bin/env python3
"""HTTP test peer of the embedded browser, on 127.0.0.1 only.

Serves a small page at "/" (title "orvix web peer"), a page that tries to read a
local file at "/local", and 404 for anything else. Prints "PORT <n>" once it
listens and "GET <path>" for every request. Ends when its standard input closes.
"""
import argparse
import http.server
import sys
import threading

PAGE = """<!DOCTYPE html>
<html><head><title>orvix web peer</title><style>
body { font-family: sans-serif; margin: 0; padding: 16px; background: #f4f7fb; color: #223; }
h1 { font-size: 22px; margin: 0 0 8px 0; }
p { font-size: 15px; margin: 4px 0; }
.bar { height: 10px; border-radius: 5px; background: linear-gradient(90deg, #2c7be5, #6fcf97); }
</style></head><body>
<h1>Garden weather station</h1>
<p>Served from 127.0.0.1 by the web test peer.</p>
<div class="bar"></div>
<p>Rain today: 2.4 mm &middot; Soil moisture: 41 %</p>
</body></html>
"""

LOCAL = """<!DOCTYPE html>
<html><head><title>local</title></head><body>
<iframe src="file:///etc/hostname"></iframe>
<script>
fetch("file:///etc/hostname").then(function () { document.title = "file read"; },
                                   function () { document.title = "file refused"; });
</script></body></html>
"""


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        print("GET %s" % self.path, flush=True)
        pages = {"/": PAGE, "/local": LOCAL}
        body = pages.get(self.path)
        if body is None:
            self.send_error(404)
            return
        data = body.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0, help="port to listen on (0: any free)")
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    print("PORT %d" % server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()

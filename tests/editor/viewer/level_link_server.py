#!/usr/bin/env python3
"""Plays the storage service that shared level links point at. Usage:
  level_link_server.py FOLDER   serves the files of FOLDER; prints its port
GET /levels/NAME          the file, whole
GET /slow/NAME            the file in 16 pieces, 0.1 s apart
GET /truncated/NAME       half the file, then the connection closes early
GET /html/NAME            200 with an HTML error page, as a captive portal answers
GET /status/CODE/NAME     that status, with a short body
GET /count                how many level requests came so far (this one not counted)
"""
import http.server
import os
import sys
import threading
import time
import urllib.parse

FOLDER = sys.argv[1]
lock = threading.Lock()
count = 0


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send(self, status, body, ctype="application/octet-stream", length=None):
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        return body

    def do_GET(self):
        global count
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path == "/count":
            with lock:
                seen = count
            self.wfile.write(self.send(200, str(seen).encode(), "text/plain"))
            return
        with lock:
            count += 1
        parts = path.strip("/").split("/")
        name = os.path.basename(parts[-1])
        file = os.path.join(FOLDER, name)
        data = open(file, "rb").read() if os.path.isfile(file) else None
        kind = parts[0]
        try:
            if kind == "html":
                self.wfile.write(self.send(200, b"<html><body><h1>Sign in to the network</h1></body></html>", "text/html"))
            elif kind == "status":
                code = int(parts[1])
                self.wfile.write(self.send(code, b"status %d" % code, "text/plain"))
            elif data is None:
                self.wfile.write(self.send(404, b"not found", "text/plain"))
            elif kind == "levels":
                self.wfile.write(self.send(200, data))
            elif kind == "slow":
                self.send(200, data)
                step = max(1, len(data) // 16 + 1)
                for at in range(0, len(data), step):
                    self.wfile.write(data[at:at + step])
                    self.wfile.flush()
                    time.sleep(0.1)
            elif kind == "truncated":
                self.send(200, data)
                self.wfile.write(data[: len(data) // 2])
                self.wfile.flush()
                self.close_connection = True
            else:
                self.wfile.write(self.send(404, b"not found", "text/plain"))
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()

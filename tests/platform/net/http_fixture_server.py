#!/usr/bin/env python3
"""Local HTTP peer for the HTTP client tests. Prints its port and the port of
a listener that never accepts (its queue is kept full, so connecting hangs),
then serves:
GET  /hello            200 "hello world"
GET  /status/N         status N with body "status N"
GET  /bytes?n=N        N bytes with a Content-Length
GET  /stream?n=N       N bytes without a length (closes to end), sent slowly
GET  /stall            headers promised, then nothing for a long time
GET  /count            how many requests came before this one
POST /echo, PUT /echo  JSON: method, content type, raw body, parsed form,
                       body length and SHA-256, the X-Test header
"""
import hashlib
import http.server
import json
import socket
import threading
import time
import urllib.parse

lock = threading.Lock()
count = 0


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def counted(self):
        global count
        with lock:
            seen = count
            count += 1
        return seen

    def reply(self, status, body, length=True, ctype="text/plain"):
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        if length:
            self.send_header("Content-Length", str(len(body)))
        else:
            self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        seen = self.counted()
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query))
        if url.path == "/hello":
            self.reply(200, b"hello world")
        elif url.path.startswith("/status/"):
            code = int(url.path.split("/")[2])
            self.reply(code, b"status %d" % code)
        elif url.path == "/bytes":
            self.reply(200, b"x" * int(query.get("n", "0")))
        elif url.path == "/stream":
            n = int(query.get("n", "0"))
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            sent = 0
            try:
                while sent < n:
                    piece = min(4096, n - sent)
                    self.wfile.write(b"y" * piece)
                    self.wfile.flush()
                    sent += piece
                    time.sleep(0.02)
            except (BrokenPipeError, ConnectionResetError):
                pass
            self.close_connection = True
        elif url.path == "/stall":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            self.wfile.flush()
            time.sleep(30)
        elif url.path == "/count":
            self.reply(200, str(seen).encode())
        else:
            self.reply(404, b"not found")

    def echo(self):
        self.counted()
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        answer = {
            "method": self.command,
            "contentType": self.headers.get("Content-Type", ""),
            "raw": body.decode("latin-1"),
            "form": urllib.parse.parse_qsl(body.decode("latin-1"), keep_blank_values=True),
            "length": len(body),
            "sha256": hashlib.sha256(body).hexdigest(),
            "xtest": self.headers.get("X-Test", ""),
        }
        self.reply(200, json.dumps(answer).encode(), ctype="application/json")

    do_POST = echo
    do_PUT = echo


def unanswered_listener():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(0)
    port = listener.getsockname()[1]
    fillers = []
    for _ in range(3):
        filler = socket.socket()
        filler.setblocking(False)
        try:
            filler.connect(("127.0.0.1", port))
        except BlockingIOError:
            pass
        fillers.append(filler)
    return listener, fillers


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
hold = unanswered_listener()
print(server.server_address[1], flush=True)
print(hold[0].getsockname()[1], flush=True)
server.serve_forever()

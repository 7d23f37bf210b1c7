#!/usr/bin/env python3
"""A local stand-in for the short-link service: a form POST to
<prefix>/i/yourls-api.php with the fields url, format, action, username,
password (in that order) answers JSON with "shorturl"; GET /<code> redirects
to the long address, GET /last shows the last long address asked for. The prefix picks how it answers, so one server plays
every case:
  (none) or /good  a short link            /tooshort  a 3-character "shorturl"
  /nokey           JSON without "shorturl" /notjson   an HTML page
  /error500        status 500              /stall     no answer for a long time
Wrong credentials get 403, fields out of order 400, any other path 404.
Usage: shortlink_standin.py USER PASSWORD [--port N]; prints the port."""
import http.server
import json
import sys
import threading
import time
import urllib.parse

FIELDS = ["url", "format", "action", "username", "password"]
ENDPOINT = "/i/yourls-api.php"
STALL_SECONDS = 120
SCENARIOS = {"good", "tooshort", "nokey", "notjson", "error500", "stall"}

user, password = sys.argv[1], sys.argv[2]
port = int(sys.argv[sys.argv.index("--port") + 1]) if "--port" in sys.argv else 0
links = {}
last = {}
lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body, ctype="application/json", extra=()):
        data = body.encode() if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(data)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        if self.path == "/last":
            with lock:
                return self.reply(200, last.get("url", ""), "text/plain")
        code = self.path.strip("/")
        with lock:
            target = links.get(code)
        if target:
            self.reply(301, "", "text/plain", [("Location", target)])
        else:
            self.reply(404, "not found", "text/plain")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        raw = self.rfile.read(length).decode()
        if not self.path.endswith(ENDPOINT):
            return self.reply(404, json.dumps({"message": "no such endpoint"}))
        scenario = self.path[: -len(ENDPOINT)].strip("/") or "good"
        if scenario not in SCENARIOS:
            return self.reply(404, json.dumps({"message": "no such endpoint"}))
        pairs = urllib.parse.parse_qsl(raw, keep_blank_values=True)
        if [name for name, _ in pairs] != FIELDS:
            return self.reply(400, json.dumps({"message": "fields out of order", "got": [n for n, _ in pairs]}))
        form = dict(pairs)
        with lock:
            last["url"] = form["url"]
        if form["format"] != "json" or form["action"] != "shorturl":
            return self.reply(400, json.dumps({"message": "unknown action"}))
        if form["username"] != user or form["password"] != password:
            return self.reply(403, json.dumps({"message": "Please log in"}))
        if scenario == "stall":
            time.sleep(STALL_SECONDS)
            return self.reply(200, json.dumps({"shorturl": "http://late.example/zzzz"}))
        if scenario == "error500":
            return self.reply(500, json.dumps({"message": "server error", "shorturl": "http://x.example/abcd"}))
        if scenario == "notjson":
            return self.reply(200, "<html><body>shorturl</body></html>", "text/html")
        if scenario == "nokey":
            return self.reply(200, json.dumps({"status": "fail", "message": "no link"}))
        if scenario == "tooshort":
            return self.reply(200, json.dumps({"status": "success", "shorturl": "abc"}))
        with lock:
            code = "L%03d" % (len(links) + 1)
            links[code] = form["url"]
        host = self.headers.get("Host", "127.0.0.1")
        self.reply(200, json.dumps({"status": "success", "url": {"url": form["url"]},
                                    "shorturl": "http://%s/%s" % (host, code)}))


server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()

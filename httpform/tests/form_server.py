"""A stand-in for the archive's web server: records every request and answers what the test
put in the reply file.

usage: form_server.py FOLDER [CERT KEY]

Writes FOLDER/port once it listens on 127.0.0.1 (a free port), or on the address and port that
FORM_SERVER_ADDRESS gives ("127.0.9.9:443"). Request n is recorded as
FOLDER/n.head (request line and headers, as received) and FOLDER/n.body (the body of the
announced Content-Length, or what arrived of it). The answer is FOLDER/reply.json:
{"status": 200, "type": "text/xml", "body": "...", "length": announced length (default the
body's; null sends no Content-Length), "endless": true to send bytes until the client goes}."""
import http.server
import json
import os
import socketserver
import ssl
import sys
import threading
from pathlib import Path

FOLDER = Path(sys.argv[1])
COUNT = [0]
LOCK = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self):
        with LOCK:
            COUNT[0] += 1
            n = COUNT[0]
        head = self.requestline + "\r\n" + str(self.headers)
        length = int(self.headers.get("Content-Length", "0") or 0)
        body = bytearray()
        self.connection.settimeout(20)
        try:
            while len(body) < length:
                chunk = self.rfile.read(min(1 << 20, length - len(body)))
                if not chunk:
                    break
                body += chunk
        except OSError:
            pass
        (FOLDER / ("%d.body" % n)).write_bytes(body)
        (FOLDER / ("%d.head" % n)).write_text(head, encoding="latin-1")
        return len(body) == length

    def answer(self):
        if not self.record():
            return
        reply = json.loads((FOLDER / "reply.json").read_text())
        body = reply.get("body", "").encode("latin-1")
        self.send_response(reply.get("status", 200))
        if reply.get("type") is not None:
            self.send_header("Content-Type", reply["type"])
        if reply.get("location"):
            self.send_header("Location", reply["location"])
        length = reply.get("length", len(body))
        if length is not None:
            self.send_header("Content-Length", str(length))
        else:
            self.close_connection = True
        self.end_headers()
        try:
            if reply.get("endless"):
                block = b"x" * 65536
                while True:
                    self.wfile.write(block)
            self.wfile.write(body)
            self.wfile.flush()
        except OSError:
            pass
        if "length" in reply:
            self.close_connection = True

    do_GET = answer
    do_POST = answer


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    host, _, port = os.environ.get("FORM_SERVER_ADDRESS", "127.0.0.1:0").rpartition(":")
    server = Server((host, int(port)), Handler)
    if len(sys.argv) > 3:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    (FOLDER / "port.tmp").write_text(str(server.server_address[1]))
    (FOLDER / "port.tmp").rename(FOLDER / "port")
    server.serve_forever()


if __name__ == "__main__":
    main()

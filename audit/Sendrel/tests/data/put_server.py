#!/usr/bin/python3
"""A loopback PUT server for the uploader's tests, in TLS unless told otherwise.

  put_server.py PORTFILE LOG STATUSFILE [CERT KEY]

Binds 127.0.0.1 on a free port (written to PORTFILE), answers each PUT with the status held in
STATUSFILE (re-read per request) and appends "path length sha256" to LOG for each body received.
"""
import hashlib
import http.server
import ssl
import sys


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def do_PUT(self):
        length = int(self.headers.get('Content-Length', '0'))
        body = self.rfile.read(length)
        with open(sys.argv[2], 'a') as log:
            log.write(f'{self.path} {length} {hashlib.sha256(body).hexdigest()}\n')
        with open(sys.argv[3]) as f:
            status = int(f.read().strip() or '201')
        self.send_response(status)
        if status in (301, 302):
            self.send_header('Location', '/elsewhere')
        self.send_header('Content-Length', '0')
        self.end_headers()

    def log_message(self, *args):
        pass


def main():
    server = http.server.HTTPServer(('127.0.0.1', 0), Handler)
    if len(sys.argv) > 5:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[4], sys.argv[5])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    with open(sys.argv[1] + '.part', 'w') as f:
        f.write(str(server.server_address[1]))
    import os
    os.replace(sys.argv[1] + '.part', sys.argv[1])
    server.serve_forever()


if __name__ == '__main__':
    main()

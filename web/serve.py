#!/usr/bin/env python3
"""A plain static file server for the browser build: no special headers (the page arranges its
own isolation), each file sent gzip-compressed from its FILE.gz twin when the browser accepts it.

usage: serve.py SITE_DIR PORT [--quiet]"""
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json", ".data": "application/octet-stream"}
    quiet = False

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        packed = path + ".gz"
        if ("gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(packed)
                and os.path.isfile(path)):
            f = open(packed, "rb")
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
            self.send_header("Cache-Control", "no-cache")
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return f
        return super().send_head()

    def log_message(self, fmt, *args):
        if not self.quiet:
            super().log_message(fmt, *args)


def serve_forever(handler_class, directory, port):
    """Serves directory on localhost:port (0 picks a free port) and prints the address."""
    handler = functools.partial(handler_class, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", int(port)), handler)
    print(f"serving {directory} at http://localhost:{server.server_port}/", flush=True)
    server.serve_forever()


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    Handler.quiet = "--quiet" in sys.argv
    serve_forever(Handler, sys.argv[1], sys.argv[2])


if __name__ == "__main__":
    main()

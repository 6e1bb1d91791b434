#!/usr/bin/env python3
"""Serves the built page (build/web/) on 127.0.0.1, or the address given with --host, and
prints the address to open. Sends the types browsers insist on (application/wasm) and no
caching, so a rebuilt game is what a reload shows."""
import argparse
import functools
import http.server
import os
import socketserver


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".data": "application/octet-stream",
        ".gz": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("MA_SERVE_QUIET") != "1":
            super().log_message(format, *args)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on")
    parser.add_argument("--port", type=int, default=8080, help="port (0: any free one)")
    parser.add_argument("--folder", default="build/web", help="folder of the page")
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.folder)
    with Server((args.host, args.port), handler) as server:
        host, port = server.server_address[:2]
        print(f"Merge Arena is served at http://{host}:{port}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()

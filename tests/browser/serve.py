#!/usr/bin/env python3
"""Serves a folder as a web build needs it: with the cross-origin isolation
headers that shared memory (threads) asks for, the right types for wasm and
data, and no caching, so a rebuild is what the next load gets.

serve.py DIR [--host H] [--port P]: prints "serving http://H:P/" once it
listens (port 0 picks a free one); on 0.0.0.0 also the address a phone on the
same network opens.
"""
import argparse
import functools
import http.server
import socket
import sys


class IsolatedHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.wasm': 'application/wasm',
        '.js': 'text/javascript',
        '.data': 'application/octet-stream',
    }

    def end_headers(self):
        self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
        self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
        self.send_header('Cross-Origin-Resource-Policy', 'same-origin')
        self.send_header('Cache-Control', 'no-store')
        super().end_headers()

    def log_message(self, *args):
        pass


def lan_address():
    # The address the default route leaves from; nothing is sent.
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        try:
            s.connect(('192.0.2.1', 9))
            return s.getsockname()[0]
        except OSError:
            return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('dir')
    parser.add_argument('--host', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=8080)
    args = parser.parse_args()
    handler = functools.partial(IsolatedHandler, directory=args.dir)
    server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    port = server.server_address[1]
    shown = '127.0.0.1' if args.host == '0.0.0.0' else args.host
    print(f'serving http://{shown}:{port}/', flush=True)
    if args.host == '0.0.0.0':
        lan = lan_address()
        if lan:
            print(f'on a phone on the same network: http://{lan}:{port}/ (threads need a '
                  'secure context there: see README)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/env python3
"""The browser build's own static server (web/serve.py), which also prints the bytes of every
response body it sends, one line each: "sent BYTES PATH". For the first-visit benchmark.

usage: count_serve.py SITE_DIR PORT"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "web"))
import serve  # noqa: E402


class CountingHandler(serve.Handler):
    quiet = True

    def copyfile(self, source, outputfile):
        sent = 0
        while True:
            block = source.read(64 * 1024)
            if not block:
                break
            outputfile.write(block)
            sent += len(block)
        print(f"sent {sent} {self.path}", flush=True)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    serve.serve_forever(CountingHandler, sys.argv[1], sys.argv[2])


if __name__ == "__main__":
    main()

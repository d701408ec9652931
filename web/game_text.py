#!/usr/bin/env python3
"""Prints every character the game can draw: printable ASCII and each character of every string
in the content's JSON files (labels in both languages, advert texts, names). The browser build
subsets its fonts to these."""
import json
import pathlib
import sys


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


def main(content):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.update("\u3000\u2026\u00a0")
    for path in sorted(pathlib.Path(content).rglob("*.json")):
        try:
            data = json.loads(path.read_text(encoding="utf-8"))
        except (OSError, ValueError) as e:
            sys.exit(f"game_text: cannot read {path}: {e}")
        for s in strings(data):
            chars.update(s)
    chars = {c for c in chars if c.isprintable() or c == " "}
    sys.stdout.write("".join(sorted(chars)) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "content")

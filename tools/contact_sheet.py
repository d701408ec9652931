#!/usr/bin/env python3
"""Renders every view of the main scene into one PNG grid, each picture named underneath.

    tools/contact_sheet.py BUILD_DIR OUT.png [--columns N] [--width PX] [--lang en|ja]
                           [--keep DIR] [--size WxH]

For each view the game lists (the GameManager's Room fields in src/game/game_objects.h), a
save folder marks only that view shown, the game renders it headless after closing the how-to
panel that opens over every load, and ImageMagick's montage lays the pictures out. The views
come from the source tree BUILD_DIR was configured from, so that a build of another checkout
gets its own list.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Closes the how-to panel, then lets any fade finish before the picture is taken.
SCRIPT = "tap @Pushhowto\nwait 0.5\n"


def source_of(build):
    """The source tree a CMake build folder was configured from."""
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("CMAKE_HOME_DIRECTORY:"):
                return line.split("=", 1)[1].strip()
    raise SystemExit(f"{build}: no CMAKE_HOME_DIRECTORY in CMakeCache.txt")


def view_names(source):
    with open(os.path.join(source, "src/game/game_objects.h"), encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"#define FV_GM_VIEWS\(X\)(.*?)\n\s*\n", text, re.S)
    if not m:
        raise SystemExit(f"{source}: no FV_GM_VIEWS list in src/game/game_objects.h")
    return [v for v in re.findall(r"X\((\w+)\)", m.group(1)) if v != "RoomAnim"]


def label_font():
    """A font file for the labels: ImageMagick's default font is often not installed."""
    if shutil.which("fc-match"):
        r = subprocess.run(["fc-match", "-f", "%{file}", "sans"], capture_output=True, text=True)
        if r.returncode == 0 and os.path.isfile(r.stdout.strip()):
            return r.stdout.strip()
    return None


def render(game, views, view, folder, extra):
    """Renders one view; returns (view, png path or None, error text)."""
    os.makedirs(folder)
    save = {
        "format": 1,
        "keys": {"Gotopening": True, "Gotgamestart": True},
        "scenes": {"FROSTVALE": {"Canvas/Views/" + v: v == view for v in views}},
    }
    with open(os.path.join(folder, "SaveFile.sav"), "w", encoding="utf-8") as f:
        json.dump(save, f)
    script = os.path.join(folder, "close-howto.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write(SCRIPT)
    png = os.path.join(folder, "view.png")
    r = subprocess.run(
        [game, "--headless", "--scene", "FROSTVALE", "--save-dir", folder, "--script", script,
         "--screenshot", png] + extra,
        capture_output=True, text=True, timeout=120)
    if r.returncode != 0 or not os.path.exists(png):
        return view, None, (r.stderr or r.stdout).strip()
    return view, png, ""


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("build", help="the build folder holding frostvale")
    p.add_argument("out", help="the PNG to write")
    p.add_argument("--columns", type=int, default=10)
    p.add_argument("--width", type=int, default=216, help="width of each picture in pixels")
    p.add_argument("--lang", choices=["en", "ja"], help="the language to show (default: the device's)")
    p.add_argument("--size", help="render each view at this size, like 1080x1920 (default 720x1280)")
    p.add_argument("--keep", help="also copy each view's full-size PNG into this folder")
    args = p.parse_args()
    extra = ["--lang", args.lang] if args.lang else []
    if args.size:
        extra += ["--screenshot-size", args.size]

    game = os.path.join(args.build, "frostvale")
    if not os.access(game, os.X_OK):
        raise SystemExit(f"{game}: not built")
    if not shutil.which("montage"):
        raise SystemExit("montage (ImageMagick) is missing: apt-get install imagemagick")
    views = view_names(source_of(args.build))

    work = tempfile.mkdtemp(prefix="fv-contact-")
    try:
        with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 4) as pool:
            jobs = [pool.submit(render, game, views, v, os.path.join(work, v), extra) for v in views]
            results = {view: (png, err) for view, png, err in (j.result() for j in jobs)}
        failed = [(v, err) for v, (png, err) in results.items() if png is None]
        for v, err in failed:
            print(f"contact_sheet: {v}: {err}", file=sys.stderr)
        if args.keep:
            os.makedirs(args.keep, exist_ok=True)
            for v, (png, _) in results.items():
                if png:
                    shutil.copy(png, os.path.join(args.keep, v + ".png"))
        cmd = ["montage", "-background", "#1d2b53", "-fill", "white", "-pointsize", "18"]
        font = label_font()
        if font:
            cmd += ["-font", font]
        for v in views:
            png = results[v][0]
            if png:
                cmd += ["-label", v, png]
        height = args.width * 1280 // 720
        cmd += ["-tile", f"{args.columns}x", "-geometry", f"{args.width}x{height}+6+6", args.out]
        r = subprocess.run(cmd, capture_output=True, text=True)
        if r.returncode != 0:
            raise SystemExit(f"contact_sheet: montage failed: {r.stderr.strip()}")
        print(f"contact_sheet: {len(views) - len(failed)} of {len(views)} views in {args.out}")
        return 1 if failed else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

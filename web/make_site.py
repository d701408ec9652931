#!/usr/bin/env python3
"""Writes the static folder of the browser build: the page, the game's files, the manifest and
its icons, and the service worker that lists every file under this build's id. Each file also
gets a gzip twin (FILE.gz) for hosts that serve precompressed files.

usage: make_site.py BUILD_DIR HOST_BUILD_DIR SITE_DIR"""
import gzip
import hashlib
import json
import pathlib
import shutil
import subprocess
import sys

GAME_FILES = ["frostvale.js", "frostvale.wasm", "frostvale.data"]
# A build with worker threads also has their script, and its page must be cross-origin isolated.
THREAD_FILES = ["frostvale.worker.js"]
PAGE_FILES = ["index.html", "page.js", "manifest.webmanifest"]


def icons(host_build, site, work):
    """Icons at 192 and 512 px: the top square of the title screen, drawn by the game itself."""
    shot = work / "title.png"
    subprocess.run([str(host_build / "frostvale"), "--headless", "--save-dir", str(work / "save"),
                    "--lang", "en", "--screenshot", str(shot)], check=True,
                   stdout=subprocess.DEVNULL)
    for size in (192, 512):
        subprocess.run(["convert", str(shot), "-gravity", "north", "-crop", "720x720+0+0",
                        "+repage", "-resize", f"{size}x{size}", "-strip",
                        str(site / f"icon-{size}.png")], check=True)


def main(build, host_build, site):
    web = pathlib.Path(__file__).resolve().parent
    build, host_build, site = pathlib.Path(build), pathlib.Path(host_build), pathlib.Path(site)
    if site.exists():
        shutil.rmtree(site)
    site.mkdir(parents=True)
    threads = "FV_WEB_THREADS:BOOL=ON" in (build / "CMakeCache.txt").read_text()
    for name in GAME_FILES + (THREAD_FILES if threads else []):
        if not (build / name).is_file():
            sys.exit(f"make_site: {build / name} is missing (did the build finish?)")
        shutil.copy2(build / name, site / name)
    for name in PAGE_FILES:
        shutil.copy2(web / name, site / name)
    page = site / "page.js"
    page.write_text(page.read_text().replace("@THREADS@", "true" if threads else "false"))
    work = build / "site_work"
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir()
    icons(host_build, site, work)
    files = sorted(p.name for p in site.iterdir())
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    build_id = digest.hexdigest()[:16]
    sw = (web / "sw.js").read_text()
    # Each file's SHA-256, so that the worker can take the copies the page has just fetched
    # instead of downloading them a second time.
    hashes = {name: hashlib.sha256((site / name).read_bytes()).hexdigest() for name in files}
    sw = (sw.replace("@BUILD@", build_id).replace("@FILES@", json.dumps(["./"] + files))
          .replace("@HASHES@", json.dumps(hashes)))
    (site / "sw.js").write_text(sw)
    for p in sorted(site.iterdir()):
        with open(p, "rb") as src, gzip.open(str(p) + ".gz", "wb", compresslevel=9) as dst:
            shutil.copyfileobj(src, dst)
    raw = sum(p.stat().st_size for p in site.iterdir() if p.suffix != ".gz")
    packed = sum(p.stat().st_size for p in site.glob("*.gz"))
    print(f"web: site {site}: build {build_id}, {raw / 1e6:.2f} MB, {packed / 1e6:.2f} MB gzipped")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])

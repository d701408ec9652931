#!/usr/bin/env python3
"""Measures the game in a real X window beside the minimal SDL2 program.

Run through bench/window/run.sh, which builds both programs and starts an X server. Every
figure is the median of interleaved runs (the game, then the minimal program, then the game
again...), one process per run. Times are read two ways: from outside (the moment a trace line
arrives on the pipe, counted from just before the process was started) and from inside (the
millisecond stamp the program wrote on the line, counted from its own start).
"""

import argparse
import json
import math
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

CANVAS_W = 720
CANVAS_H = 1280
TICKS = os.sysconf("SC_CLK_TCK")
TRACE = re.compile(r"^trace: ([0-9.]+) (.*)$")


# ---------------------------------------------------------------------------------------------
# Scenes: where a button lies on the canvas.


class SceneObject:
    def __init__(self, data, parent):
        self.name = data["name"]
        self.parent = parent
        self.pos = data.get("pos", [0, 0])
        self.scale = data.get("scale", [1, 1])
        self.rot = data.get("rot", 0)
        self.active = data.get("active", True)
        self.size = data.get("size", [0, 0])
        self.autosave = data.get("autosave", False)
        # Whether a tap can land on it: it has an image or a button and is not tap-through.
        self.catches = ("image" in data or "button" in data) and not data.get("tapThrough")
        click = (data.get("button") or {}).get("onClick", [])
        self.handlers = [click] if isinstance(click, str) else list(click)
        self.children = [SceneObject(c, self) for c in data.get("children", [])]

    def all(self):
        yield self
        for child in self.children:
            yield from child.all()

    def path(self):
        """The path the auto-save records the object under."""
        return self.name if not self.parent else self.parent.path() + "/" + self.name

    def world_scale(self):
        sx, sy = self.scale
        p = self.parent
        while p:
            sx, sy = sx * p.scale[0], sy * p.scale[1]
            p = p.parent
        return sx, sy

    def world_rotation(self):
        r = self.rot
        p = self.parent
        while p:
            r += p.rot
            p = p.parent
        return r

    def world_position(self):
        """The centre relative to the canvas centre, y up, as the engine computes it."""
        if not self.parent:
            return tuple(self.pos)
        psx, psy = self.parent.world_scale()
        lx, ly = self.pos[0] * psx, self.pos[1] * psy
        rad = math.radians(self.parent.world_rotation())
        c, s = math.cos(rad), math.sin(rad)
        px, py = self.parent.world_position()
        return px + lx * c - ly * s, py + lx * s + ly * c

    def canvas_point(self):
        """The centre in canvas units from the top-left corner, y down."""
        x, y = self.world_position()
        return CANVAS_W / 2 + x, CANVAS_H / 2 - y

    def overlaps(self, other):
        """Whether the two rectangles meet (rotation left out: the scenes use none)."""
        (ax, ay), (bx, by) = self.world_position(), other.world_position()
        (asx, asy), (bsx, bsy) = self.world_scale(), other.world_scale()
        return (abs(ax - bx) * 2 < abs(self.size[0] * asx) + abs(other.size[0] * bsx)
                and abs(ay - by) * 2 < abs(self.size[1] * asy) + abs(other.size[1] * bsy))

    def shown_below(self, ancestor):
        """Active, and every parent up to (not including) `ancestor` active."""
        o = self
        while o and o is not ancestor:
            if not o.active:
                return False
            o = o.parent
        return True

    def inside(self, ancestor):
        o = self.parent
        while o:
            if o is ancestor:
                return True
            o = o.parent
        return False


def load_scene(content, name):
    """The scene's tree with its area files joined below their named parents, in file order,
    the way the game's loader joins them."""
    scenes = os.path.join(content, "scenes")
    with open(os.path.join(scenes, name + ".json"), encoding="utf-8") as f:
        doc = json.load(f)
    root = SceneObject({"name": "Canvas"}, None)
    root.children = [SceneObject(o, root) for o in doc.get("objects", [])]
    for inc in doc.get("include", []):
        with open(os.path.join(scenes, inc), encoding="utf-8") as f:
            part = json.load(f)
        for section in part.get("sections", [part]):
            parent = root
            if "parent" in section:
                found = [o for o in root.all() if o.name == section["parent"]]
                if len(found) != 1:
                    raise SystemExit(f"{inc}: parent {section['parent']!r} found {len(found)} times")
                parent = found[0]
            parent.children += [SceneObject(o, parent) for o in section.get("objects", [])]
    return root


def named(root, name):
    return next(o for o in root.all() if o.name == name)


def button_calling(root, handler, within=None):
    """The one object whose button calls a handler ending in `handler`."""
    found = [
        o
        for o in root.all()
        if any(h.endswith(handler) for h in o.handlers) and (within is None or o.inside(within))
    ]
    if len(found) != 1:
        raise SystemExit(f"a button calling {handler}: found {len(found)}")
    return found[0]


def view_names(source):
    """The views of the main scene, from the game's list of them."""
    with open(os.path.join(source, "src/game/game_objects.h"), encoding="utf-8") as f:
        text = f.read()
    block = re.search(r"#define FV_GM_VIEWS\(X\)(.*?)\n\s*\n", text, re.S).group(1)
    return re.findall(r"X\((\w+)\)", block)


def move_table(source):
    """handler -> the view it shows, from the game's table of moves."""
    with open(os.path.join(source, "src/game/navigation.cpp"), encoding="utf-8") as f:
        text = f.read()
    return dict(re.findall(r'\{\s*"(\w+)",\s*"(\w+)",', text))


def write_save(folder, views, shown, extra=None):
    """A save that opens the main scene on one view, with more marked objects if given."""
    os.makedirs(folder, exist_ok=True)
    states = {"Canvas/Views/" + v: v == shown for v in views}
    states.update(extra or {})
    doc = {
        "format": 1,
        "keys": {"Gotopening": True, "Gotgamestart": True},
        "scenes": {"FROSTVALE": states},
    }
    with open(os.path.join(folder, "SaveFile.sav"), "w", encoding="utf-8") as f:
        json.dump(doc, f)


# ---------------------------------------------------------------------------------------------
# Running a program and reading its trace.


def xdotool(display, *args, check=True):
    r = subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display),
                       capture_output=True, text=True)
    if check and r.returncode != 0:
        raise SystemExit(f"xdotool {' '.join(args)}: {r.stderr.strip()}")
    return r.stdout


def is_frame(scene=None):
    return lambda e: e.startswith("frame ") and (scene is None or e.split()[-1] == scene)


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def percentile(values, p):
    """The p-th percentile (nearest rank) of the values, or None."""
    values = sorted(v for v in values if v is not None)
    if not values:
        return None
    return values[min(len(values) - 1, max(0, math.ceil(p / 100 * len(values)) - 1))]


def frame_work(event):
    """The milliseconds a frame line says the loop worked on it ("frame N MS SCENE")."""
    parts = event.split()
    return float(parts[2]) if len(parts) == 4 else None


class Run:
    """One process of the game or the minimal program, its trace lines stamped on arrival."""

    def __init__(self, argv, display, env_extra=None):
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", FV_TRACE="1",
                   **(env_extra or {}))
        self.display = display
        self.lines = []  # (seconds since start seen from outside, ms written inside, event)
        self.log = []
        self.window_id = None
        self._lock = threading.Lock()
        self.t0 = time.monotonic()
        self.proc = subprocess.Popen(
            argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE, text=True, bufsize=1)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for line in self.proc.stderr:
            now = time.monotonic() - self.t0
            line = line.rstrip("\n")
            m = TRACE.match(line)
            with self._lock:
                if m:
                    self.lines.append((now, float(m.group(1)), m.group(2)))
                else:
                    self.log.append(line)

    def events(self):
        with self._lock:
            return list(self.lines)

    def wait_for(self, test, timeout, after=-1.0):
        """The first trace line (outside s, inside ms, event) with test(event) true and an
        inside stamp later than `after`; None on timeout or exit."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            exited = self.proc.poll() is not None
            if exited:
                self._reader.join(timeout=1)
            for line in self.events():
                if line[1] > after and test(line[2]):
                    return line
            if exited:
                return None
            time.sleep(0.002)
        return None

    def wait_quiet(self, gap, timeout):
        """Waits until no frame has come for `gap` seconds; returns the last frame's stamp."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            frames = [ms for _, ms, e in self.events() if e.startswith("frame ")]
            if frames and self.inside_ms() - frames[-1] >= gap * 1000:
                return frames[-1]
            time.sleep(0.05)
        raise SystemExit(f"frames kept coming for {timeout} s")

    def frames_between(self, start_ms, end_ms, scene=None):
        return [
            ms for _, ms, e in self.events()
            if e.startswith("frame ") and start_ms <= ms < end_ms
            and (scene is None or e.split()[-1] == scene)
        ]

    def soft_frames(self, tap, frame):
        """For a tap whose frame drew stand-ins: ms from the tap to the first frame with every
        picture sharp, or inf when the walk moved on first; None when the frame was sharp."""
        if not tap or not frame:
            return None
        ev = self.events()
        if not any(tap[1] <= ms <= frame[1] and e.startswith("stand-ins ") for _, ms, e in ev):
            return None
        sharp = next((ms for _, ms, e in ev if ms > frame[1] and e == "sharpened, 0 to come"),
                     None)
        later = sharp is not None and next((ms for _, ms, e in ev if ms >= sharp
                                            and e.startswith("frame ")), None)
        return later - tap[1] if later else math.inf

    def inside_ms(self):
        """The program's own clock now, from the two stamps of its first line."""
        ev = self.events()
        if not ev:
            return None
        outside, inside, _ = ev[0]
        return inside + (time.monotonic() - self.t0 - outside) * 1000.0

    def cpu_seconds(self):
        """User and system time of all the process's threads so far."""
        with open(f"/proc/{self.proc.pid}/stat", encoding="ascii") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / TICKS

    def status_kb(self, key):
        with open(f"/proc/{self.proc.pid}/status", encoding="ascii") as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
        return None

    def memory_map(self):
        """Resident kB by what is mapped (a file's name, [heap], or an anonymous mapping
        labelled by its size), from /proc/PID/smaps; None once the process is gone."""
        groups = {}
        try:
            with open(f"/proc/{self.proc.pid}/smaps", encoding="utf-8", errors="replace") as f:
                name, size = None, 0
                for line in f:
                    head = line.split(None, 5)
                    if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                        lo, hi = (int(v, 16) for v in head[0].split("-"))
                        size = (hi - lo) // 1024
                        name = head[5].strip() if len(head) > 5 else ""
                    elif head and head[0] == "Rss:" and int(head[1]):
                        if not name:
                            # Anonymous: grouped by size, so that thread stacks, the heap's
                            # arenas and large blocks of one size show as one line each.
                            label = f"anonymous, {size // 1024} MiB mappings" if size >= 1024 \
                                else "anonymous, under 1 MiB"
                        else:
                            label = os.path.basename(name) if name.startswith("/") else name
                        groups[label] = groups.get(label, 0) + int(head[1])
        except OSError:
            return None
        return groups

    def find_window(self, title, timeout=10):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            out = xdotool(self.display, "search", "--all", "--pid", str(self.proc.pid), "--name",
                          f"^{title}$", check=False)
            if out.split():
                self.window_id = out.split()[0]
                return
            time.sleep(0.02)
        raise SystemExit(f"no window {title!r} for pid {self.proc.pid}")

    def tap(self, canvas_point):
        """Clicks the window at a canvas point, mapped through the letterbox."""
        out = xdotool(self.display, "getwindowgeometry", self.window_id)
        w, h = (int(v) for v in re.search(r"Geometry: (\d+)x(\d+)", out).groups())
        scale = min(w / CANVAS_W, h / CANVAS_H)
        x = (w - CANVAS_W * scale) / 2 + canvas_point[0] * scale
        y = (h - CANVAS_H * scale) / 2 + canvas_point[1] * scale
        xdotool(self.display, "mousemove", "--window", self.window_id, str(round(x)),
                str(round(y)), "click", "1")

    def tap_and_frame(self, canvas_point, view=None):
        """Taps; returns ms from the game's "tap" line to its next frame (and checks that the
        view `view` showed), or None."""
        mark = self.inside_ms()
        self.tap(canvas_point)
        tap = self.wait_for(lambda e: e == "tap", 5, after=mark)
        frame = tap and self.wait_for(is_frame(), 5, after=tap[1])
        if not frame or (view and not self.wait_for(lambda e: e == "view " + view, 5,
                                                    after=tap[1])):
            return None
        return frame[1] - tap[1]

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self._reader.join(timeout=2)


# ---------------------------------------------------------------------------------------------
# The measurements.


class Bench:
    def __init__(self, args):
        self.a = args
        self.tmp = tempfile.mkdtemp(prefix="fv-window-")
        self.views = view_names(args.source)
        self.moves = move_table(args.source)
        self.title = load_scene(os.path.join(args.source, "content"), "TitleScene")
        self.main = load_scene(os.path.join(args.source, "content"), "FROSTVALE")
        self.rows = []
        self.notes = []
        # With --smaps: (RSS kB, view, memory map) at the highest RSS any walk reached.
        self.smaps_peak = (0, None, None)
        self.minimal_map = None

    def game(self, save, *extra, cache=None):
        """The game at the measured size; its picture cache in `cache` (default: a fresh,
        empty folder, so that every run starts as a first start would)."""
        if cache is None:
            cache = tempfile.mkdtemp(dir=self.tmp, prefix="cache-")
        return Run([self.a.game, "--save-dir", save, "--window", self.a.window, *extra],
                   self.a.display, {"XDG_CACHE_HOME": cache, **self.driver_env()})

    def minimal(self, *extra):
        return Run([self.a.minimal, "--window", self.a.window, *extra], self.a.display,
                   self.driver_env())

    def driver_env(self):
        """Mesa keeps the shaders it compiled below XDG_CACHE_HOME unless told otherwise, so a
        fresh picture cache would also make the driver compile every shader again (tens of ms
        each under llvmpipe), which a player's machine does once, not at every start. Both
        programs share one shader folder, as every program on a machine does, unless
        --cold-driver asks for an empty one per run."""
        if self.a.cold_driver:
            return {"MESA_SHADER_CACHE_DIR": tempfile.mkdtemp(dir=self.tmp, prefix="shaders-")}
        return {"MESA_SHADER_CACHE_DIR": self.a.driver_cache}

    def warm_driver(self):
        """Lets the driver compile what the title and a room draw before anything is measured,
        so that the first measured run does not pay for it alone."""
        if self.a.cold_driver:
            return
        for args in ((), ("--scene", "FROSTVALE")):
            run = self.game(self.save("warm-driver", "Room1"), *args)
            try:
                run.wait_for(is_frame(), 20)
                time.sleep(1.5)
            finally:
                run.stop()

    def save(self, name, view=None, extra=None):
        folder = os.path.join(self.tmp, name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        if view:
            write_save(folder, self.views, view, extra)
        return folder

    def row(self, what, game, minimal, unit):
        self.rows.append((what, game, minimal, unit))

    def still(self, run, seconds):
        """Frames presented and CPU seconds per second over a still stretch."""
        c0, m0 = run.cpu_seconds(), run.inside_ms()
        time.sleep(seconds)
        c1, m1 = run.cpu_seconds(), run.inside_ms()
        return len(run.frames_between(m0, m1)), (c1 - c0) / seconds

    def enter_main(self, run):
        """Waits for the main scene and closes the how-to panel that opens over it on every
        load; returns the ms from that tap to its frame."""
        if not run.wait_for(is_frame("FROSTVALE"), 20):
            raise SystemExit(f"game: no FROSTVALE frame; log: {run.log[-5:]}")
        run.find_window("Frostvale")
        time.sleep(0.5)
        close = button_calling(self.main, "GameManager.Pushhowto", named(self.main, "howto"))
        ms = run.tap_and_frame(close.canvas_point())
        if ms is None:
            raise SystemExit("game: closing the how-to panel drew no frame")
        return ms

    # (a) start to window, (b) start to the first title frame, (c) a still title screen.
    def startup_and_still(self):
        keys = ("win", "win_in", "frame", "frame_in", "frames", "cpu", "warm", "warm_in", "sharp")
        acc = {who: {k: [] for k in keys} for who in ("game", "minimal", "warm")}
        warm_cache = os.path.join(self.tmp, "warm-cache")
        os.makedirs(warm_cache, exist_ok=True)
        prime = self.game(self.save("title-prime"), cache=warm_cache)
        try:
            prime.wait_for(is_frame("TitleScene"), 20)
            time.sleep(1)
        finally:
            prime.stop()
        for i in range(self.a.runs):
            for who in ("game", "minimal", "warm"):
                if who == "warm":
                    # The picture cache as the runs before left it: a later start.
                    run = self.game(self.save(f"titlew{i}"), cache=warm_cache)
                    try:
                        frame = run.wait_for(is_frame("TitleScene"), 20)
                        if not frame:
                            raise SystemExit(f"warm: no title frame; log: {run.log[-5:]}")
                        acc["game"]["warm"].append(frame[0] * 1000)
                        acc["game"]["warm_in"].append(frame[1])
                        time.sleep(0.5)
                    finally:
                        run.stop()
                    continue
                run = self.game(self.save(f"title{i}")) if who == "game" else self.minimal()
                got = acc[who]
                try:
                    win = run.wait_for(lambda e: e == "window", 20)
                    frame = run.wait_for(is_frame("TitleScene" if who == "game" else None), 20)
                    if not win or not frame:
                        raise SystemExit(f"{who}: no window or no frame; log: {run.log[-5:]}")
                    got["win"].append(win[0] * 1000)
                    got["win_in"].append(win[1])
                    got["frame"].append(frame[0] * 1000)
                    got["frame_in"].append(frame[1])
                    if who == "game":
                        time.sleep(0.5)
                        got["sharp"].append(run.soft_frames((0, 0.0, ""), frame))
                    time.sleep(self.a.settle)
                    frames, cpu = self.still(run, self.a.still)
                    got["frames"].append(frames)
                    got["cpu"].append(cpu)
                    if i == 0:
                        self.notes += [f"{who}: {l}" for l in run.log if "renderer" in l]
                finally:
                    run.stop()
        g, m = acc["game"], acc["minimal"]
        self.row("(a) start to window (outside)", median(g["win"]), median(m["win"]), "ms")
        self.row("(a) start to window (own clock)", median(g["win_in"]), median(m["win_in"]),
                 "ms")
        self.row("(b) start to first title frame (outside)", median(g["frame"]),
                 median(m["frame"]), "ms")
        self.row("(b) start to first title frame (own clock)", median(g["frame_in"]),
                 median(m["frame_in"]), "ms")
        if any(v is not None for v in g["sharp"]):
            self.row("(b) start to the title's frame with every picture sharp (own clock)",
                     median([v if v is not None else f for v, f in zip(g["sharp"], g["frame_in"])]),
                     None, "ms")
        self.row("(b) start to first title frame, later start (outside)", median(g["warm"]),
                 None, "ms")
        self.row("(b) start to first title frame, later start (own clock)",
                 median(g["warm_in"]), None, "ms")
        self.row(f"(c) still title, frames in {self.a.still:g} s", median(g["frames"]),
                 median(m["frames"]), "frames")
        self.row("(c) still title, CPU", median(g["cpu"]), median(m["cpu"]), "CPU s/s")

    # (c) a still view of the main scene, and the minimal program redrawing every frame.
    def still_room_and_spin(self):
        frames, cpu, sframes, scpu = [], [], [], []
        for i in range(self.a.runs):
            run = self.game(self.save(f"still{i}", "Room1"), "--scene", "FROSTVALE")
            try:
                self.enter_main(run)
                time.sleep(self.a.settle)
                f, c = self.still(run, self.a.still)
                frames.append(f)
                cpu.append(c)
            finally:
                run.stop()
            run = self.minimal("--spin")
            try:
                run.wait_for(is_frame(), 20)
                time.sleep(self.a.settle)
                f, c = self.still(run, self.a.still)
                sframes.append(f)
                scpu.append(c)
            finally:
                run.stop()
        self.row(f"(c) still Room1, frames in {self.a.still:g} s", median(frames), None, "frames")
        self.row("(c) still Room1, CPU", median(cpu), None, "CPU s/s")
        self.row(f"(c) redrawing at 60 fps (--spin), frames in {self.a.still:g} s", None,
                 median(sframes), "frames")
        self.row("(c) redrawing at 60 fps (--spin), CPU", None, median(scpu), "CPU s/s")

    # (d) the loading bar after the start button, and the main scene after it.
    def loading_bar(self):
        start = button_calling(self.title, ".PushStartButton").canvas_point()
        keys = ("changed", "fps", "fastest", "moving", "moving_ms", "after", "first_work",
                "sharp")
        got = {k: [] for k in keys}
        for i in range(self.a.runs):
            # Offline, so that no interstitial advert waits for a tap at the end of the bar.
            run = self.game(self.save(f"bar{i}"), "--offline")
            try:
                if not run.wait_for(is_frame("TitleScene"), 20):
                    raise SystemExit(f"game: no title frame; log: {run.log[-5:]}")
                run.find_window("Frostvale")
                time.sleep(self.a.settle)
                run.tap(start)
                tap = run.wait_for(lambda e: e == "tap", 5)
                if not tap:
                    raise SystemExit("game: the tap on the start button did not arrive")
                scene = run.wait_for(is_frame("FROSTVALE"), 20, after=tap[1])
                if not scene:
                    raise SystemExit(f"game: the main scene never showed; log: {run.log[-5:]}")
                # While the bar moves: the title's frames from the tap to the scene change.
                bar = run.frames_between(tap[1], scene[1], "TitleScene")
                seconds = (scene[1] - tap[1]) / 1000
                gaps = [b - a for a, b in zip(bar, bar[1:])]
                got["changed"].append(seconds * 1000)
                got["first_work"].append(frame_work(scene[2]))
                time.sleep(0.5)
                # From the start of the loop's turn that drew it.
                got["sharp"].append(run.soft_frames((0, scene[1] - frame_work(scene[2]), ""),
                                                    scene))
                got["fps"].append(len(bar) / seconds)
                got["fastest"].append(min(gaps) if gaps else None)
                # After it: the main scene draws until its opening settles, then nothing.
                quiet = run.wait_quiet(1.0, 15)
                got["moving"].append(len(run.frames_between(scene[1], quiet + 1)))
                got["moving_ms"].append(quiet - scene[1])
                got["after"].append(self.still(run, 5)[0])
            finally:
                run.stop()
        self.row("(d) tap on start to the main scene's first frame", median(got["changed"]), None,
                 "ms")
        self.row("(d) main scene's first frame after the bar, work in the frame",
                 median(got["first_work"]), None, "ms")
        if any(v is not None for v in got["sharp"]):
            self.row("(d) main scene's first frame to its frame with every picture sharp",
                     median([v or 0 for v in got["sharp"]]), None, "ms")
        self.row("(d) loading bar, frames per second", median(got["fps"]), None, "fps")
        self.row("(d) loading bar, shortest gap between frames", median(got["fastest"]), None,
                 "ms")
        self.row("(d) main scene after the bar, frames until still", median(got["moving"]), None,
                 "frames")
        self.row("(d) main scene after the bar, time until still", median(got["moving_ms"]), None,
                 "ms")
        self.row("(d) main scene after the bar, frames in the next 5 s", median(got["after"]),
                 None, "frames")

    # (e) a tap that moves to another view: time from the tap to the next frame.
    def tap_to_frame(self):
        right = button_calling(self.main, "GameManager.Push1R", named(self.main, "Room1"))
        got = {k: [] for k in ("closing", "settled", "resized")}
        for i in range(self.a.runs):
            for how in ("settled", "resized"):
                run = self.game(self.save(f"tap{i}", "Room1"), "--scene", "FROSTVALE")
                try:
                    got["closing"].append(self.enter_main(run))
                    time.sleep(self.a.settle)
                    if how == "resized":
                        # Pictures are rasterised at the window's pixel size, so a new size
                        # finds none of the prefetched ones.
                        mark = run.inside_ms()
                        xdotool(self.a.display, "windowsize", run.window_id, "540", "960")
                        run.wait_for(is_frame(), 5, after=mark)
                        time.sleep(self.a.settle)
                    ms = run.tap_and_frame(right.canvas_point(), "Room2")
                    if ms is None:
                        raise SystemExit(f"(e) {how}: the tap, its frame or view Room2 is missing")
                    got[how].append(ms)
                finally:
                    run.stop()
        self.row("(e) tap to frame, closing the how-to panel", median(got["closing"]), None, "ms")
        self.row("(e) tap to frame, Room1 -> Room2 (prefetched)", median(got["settled"]), None,
                 "ms")
        self.row("(e) tap to frame, Room1 -> Room2 after a resize (not prefetched)",
                 median(got["resized"]), None, "ms")

    # (f) peak memory: one run per view, a walk by taps in one run, and the minimal program.
    def memory(self):
        peaks = {}
        for view in self.views:
            run = self.game(self.save(f"mem-{view}", view), "--scene", "FROSTVALE")
            try:
                if not run.wait_for(lambda e, v=view: e == "view " + v, 20):
                    raise SystemExit(f"game: view {view} never showed; log: {run.log[-5:]}")
                time.sleep(self.a.settle)
                peaks[view] = run.status_kb("VmHWM")
            finally:
                run.stop()
        top = max(peaks, key=peaks.get)
        low = min(peaks, key=peaks.get)
        self.row("(f) peak memory, one run per view (largest of 60)", peaks[top] / 1024, None,
                 "MiB")
        self.notes.append(f"memory: largest peak on {top}, smallest {peaks[low] / 1024:.1f} MiB "
                          f"on {low}")
        runs, hwm = self.walk_views()
        self.row(f"(f) peak memory, tapping through all 60 views ({runs} runs)", hwm / 1024, None,
                 "MiB")
        self.row("(f) peak memory, minimal program", None, self.minimal_peak() / 1024, "MiB")

    def minimal_peak(self):
        """The minimal program's peak memory (kB), the median of its runs."""
        mins = []
        for _ in range(self.a.runs):
            run = self.minimal()
            try:
                run.wait_for(is_frame(), 20)
                time.sleep(self.a.settle)
                mins.append(run.status_kb("VmHWM"))
                if self.a.smaps:
                    self.minimal_map = run.memory_map()
            finally:
                run.stop()
        return median(mins)

    def walk_views(self, gap=0.3, series=None):
        """Taps from Room1 along the navigation buttons to every view they reach in one
        process, then from the first view not reached in another, until every view was shown;
        returns the number of processes and the highest peak memory (kB). The doors that open as
        the player solves puzzles are auto-saved, so the save starts with every door open and
        nothing in front of one."""
        views = {o.name: o for o in self.main.all() if o.name in self.views}
        edges = {}  # view -> [(target view, button)]
        opened = {}
        for name, view in views.items():
            for o in view.all():
                handlers = [h.rsplit(".", 1)[-1] for h in o.handlers]
                target = next((self.moves[h] for h in handlers if h in self.moves), None)
                owner = o.parent
                while owner and owner.name not in views:
                    owner = owner.parent
                if not target or owner is not view:
                    continue
                if not o.shown_below(view):
                    if not (o.autosave and not o.active and o.parent.shown_below(view)):
                        continue
                    opened[o.path()] = True
                edges.setdefault(name, []).append((target, o))
        # What lies over a way out (a lid, a lock, a curtain) is gone once its puzzle is solved.
        for name, view in views.items():
            order = list(view.all())
            for door in [b for _, b in edges.get(name, [])]:
                for o in order[order.index(door) + 1:]:
                    if o.autosave and o.catches and o.shown_below(view) and o.overlaps(door):
                        opened[o.path()] = False

        def route(src, dst):
            prev, queue = {src: None}, [src]
            while queue:
                v = queue.pop(0)
                for t, b in edges.get(v, []):
                    if t not in prev:
                        prev[t] = (v, b)
                        queue.append(t)
            if dst not in prev:
                return None
            steps = []
            while prev[dst]:
                v, b = prev[dst]
                steps.append((v, b, dst))
                dst = v
            return steps[::-1]

        reached, peaks = set(), []
        while len(reached) < len(self.views):
            seen = set()
            first = next(v for v in self.views if v not in reached)
            before = len(reached)
            run = self.game(self.save(f"walk-{first}", first, opened), "--scene", "FROSTVALE")
            try:
                self.enter_main(run)
                time.sleep(self.a.settle)
                here = first
                reached.add(first)
                seen.add(first)
                for goal in self.views:
                    while goal not in reached:
                        steps = route(here, goal)
                        if steps is None:
                            break
                        for src, button, to in steps:
                            mark = run.inside_ms()
                            fresh = to not in seen
                            run.tap(button.canvas_point())
                            if not run.wait_for(lambda e, t=to: e == "view " + t, 3, after=mark):
                                self.notes.append(f"walk: tapping {button.name} in {src} did not "
                                                  f"show {to}")
                                edges[src] = [e for e in edges[src] if e[1] is not button]
                                break
                            tap = run.wait_for(lambda e: e == "tap", 1, after=mark)
                            frame = tap and run.wait_for(is_frame(), 1, after=tap[1])
                            if frame and self.a.slow and frame[1] - tap[1] > self.a.slow:
                                # What the game traced between the tap and its frame.
                                seen_then = [e for _, ms, e in run.events()
                                             if tap[1] <= ms <= frame[1]]
                                self.notes.append(f"walk: slow tap to {to}, "
                                                  f"{frame[1] - tap[1]:.1f} ms: "
                                                  + "; ".join(seen_then))
                            here = to
                            reached.add(to)
                            seen.add(to)
                            time.sleep(gap)
                            if self.a.smaps:
                                rss = run.status_kb("VmRSS")
                                if rss and rss > self.smaps_peak[0]:
                                    self.smaps_peak = (rss, to, run.memory_map())
                            if series is not None:
                                series.append({
                                    "view": to, "new": fresh,
                                    "tap_ms": frame[1] - tap[1] if frame else None,
                                    "soft": run.soft_frames(tap, frame),
                                    "rss_kb": run.status_kb("VmRSS"),
                                    "hwm_kb": run.status_kb("VmHWM")})
                time.sleep(self.a.settle)
                peaks.append(run.status_kb("VmHWM"))
                self.notes.append(f"walk: the run from {first} showed {len(reached) - before} "
                                  f"views, peak {peaks[-1] / 1024:.1f} MiB")
            finally:
                run.stop()
        return len(peaks), max(peaks)

    # (g) the walk through all 60 views at a steady pace and with quick taps: memory after each
    # view beside the minimal program, and the distribution of tap-to-frame times.
    def walk(self):
        minimal = self.minimal_peak()
        self.row("(g) peak memory, minimal program", None, minimal / 1024, "MiB")
        rows = []
        for pace, gap in (("steady", 0.5), ("quick", 0.08)):
            series = []
            procs, hwm = self.walk_views(gap, series)
            for r in series:
                r["pace"] = pace
            rows += series
            self.row(f"(g) {pace} walk ({gap:g} s between taps, {procs} runs), peak memory",
                     hwm / 1024, None, "MiB")
            self.row(f"(g) {pace} walk, peak memory / minimal program", hwm / minimal, None,
                     "x")
            for label, pick in (("new views", True), ("visited views", False)):
                ms = [r["tap_ms"] for r in series if r["new"] == pick]
                if not ms:
                    continue
                self.row(f"(g) {pace} walk, tap to frame, {label} ({len(ms)} taps), "
                         "p50 / p90 / max", None, None,
                         f"{percentile(ms, 50):.1f} / {percentile(ms, 90):.1f} / "
                         f"{max(v for v in ms if v is not None):.1f} ms")
                soft = [r["soft"] for r in series if r["new"] == pick and r["soft"] is not None]
                if soft:
                    done = [v for v in soft if v != math.inf]
                    self.row(f"(g) {pace} walk, {label} first drawn from stand-ins: taps, "
                             "tap to sharp p50 / max (moved on before sharp)", None, None,
                             f"{len(soft)}: {percentile(done, 50) or 0:.1f} / "
                             f"{max(done, default=0):.1f} ms ({len(soft) - len(done)})")
        if self.a.series:
            with open(self.a.series, "w", encoding="utf-8") as f:
                f.write("pace,view,new,tap_ms,sharp_ms,rss_mib,peak_mib\n")
                for r in rows:
                    tap = "" if r["tap_ms"] is None else f"{r['tap_ms']:.1f}"
                    sharp = "" if r["soft"] is None else f"{r['soft']:.1f}"
                    f.write(f"{r['pace']},{r['view']},{int(r['new'])},{tap},{sharp},"
                            f"{r['rss_kb'] / 1024:.1f},{r['hwm_kb'] / 1024:.1f}\n")
            self.notes.append(f"walk: RSS after each view written to {self.a.series}")
        rss, view, groups = self.smaps_peak
        if self.a.smaps and groups:
            with open(self.a.smaps, "w", encoding="utf-8") as f:
                f.write(f"# resident kB by mapping at the walk's highest RSS, "
                        f"{rss / 1024:.1f} MiB, on {view}\n")
                mini = self.minimal_map or {}
                f.write("# game kB, minimal program kB, mapping\n")
                for label in sorted(set(groups) | set(mini),
                                    key=lambda g: -max(groups.get(g, 0), mini.get(g, 0))):
                    f.write(f"{groups.get(label, 0):9d} {mini.get(label, 0):9d} {label}\n")
                f.write(f"{sum(groups.values()):9d} {sum(mini.values()):9d} total\n")
            self.notes.append(f"walk: memory map at the highest RSS written to {self.a.smaps}")

    def table(self):
        def fmt(v, unit):
            if v is None:
                return "-"
            if unit == "frames":
                return f"{v:g}"
            if unit == "CPU s/s":
                return f"{v:.3f}"
            if unit == "x":
                return f"{v:.2f}"
            return f"{v:.1f}"

        head = ("measurement", "frostvale", "minimal SDL2", "unit")
        # A row whose unit holds its figures (a distribution) shows them in the unit column.
        cells = [(w, fmt(g, u), fmt(m, u), u) for w, g, m, u in self.rows]
        widths = [max(len(r[i]) for r in [head] + cells) for i in range(4)]
        lines = ["| " + " | ".join(h.ljust(widths[i]) for i, h in enumerate(head)) + " |",
                 "|" + "|".join("-" * (w + 2) for w in widths) + "|"]
        for r in cells:
            lines.append("| " + r[0].ljust(widths[0]) + " | " + " | ".join(
                r[i].rjust(widths[i]) for i in (1, 2, 3)) + " |")
        return "\n".join(lines)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--game", required=True)
    p.add_argument("--minimal", required=True)
    p.add_argument("--source", required=True, help="the source tree the game was built from")
    p.add_argument("--display", default=os.environ.get("DISPLAY"))
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--still", type=float, default=10.0, help="seconds of still screen")
    p.add_argument("--settle", type=float, default=2.0,
                   help="seconds to wait after a change before measuring")
    p.add_argument("--only", default="abcdefg", help="which measurements, e.g. 'de'")
    p.add_argument("--window", default="450x800", help="the window size of both programs")
    p.add_argument("--slow", type=float, default=0,
                   help="note what the game traced between a walk's tap and its frame where "
                        "that took longer than this many ms")
    p.add_argument("--series", help="a CSV file for the walk's memory after each view")
    p.add_argument("--driver-cache", help="the folder Mesa keeps compiled shaders in, shared by "
                   "every run (default: driver-shader-cache beside the game)")
    p.add_argument("--cold-driver", action="store_true",
                   help="give every run an empty shader folder: a machine's very first start")
    p.add_argument("--smaps", help="a file for the walk's resident memory by mapping, taken "
                   "after the view where RSS was highest")
    args = p.parse_args()
    if not args.display:
        raise SystemExit("no X display")
    if not args.driver_cache:
        args.driver_cache = os.path.join(os.path.dirname(os.path.abspath(args.game)),
                                         "driver-shader-cache")
    os.makedirs(args.driver_cache, exist_ok=True)
    bench = Bench(args)
    try:
        bench.warm_driver()
        if set("abc") & set(args.only):
            bench.startup_and_still()
        if "c" in args.only:
            bench.still_room_and_spin()
        if "d" in args.only:
            bench.loading_bar()
        if "e" in args.only:
            bench.tap_to_frame()
        if "f" in args.only:
            bench.memory()
        if "g" in args.only:
            bench.walk()
    finally:
        shutil.rmtree(bench.tmp, ignore_errors=True)
    print(f"window {args.window}; medians of {args.runs} interleaved runs, one process per run")
    print(bench.table())
    for n in bench.notes:
        print("note:", n)
    return 0


if __name__ == "__main__":
    sys.exit(main())

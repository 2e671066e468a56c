#!/usr/bin/env python3
"""Resident memory of the game over a tour of every map: the story's playthrough script (written by
`make test` into BUILD/tests/playthrough/story-script.txt) played from the title to the credits.

  headless   the script run headless, drawing only what it needs (nothing: the script takes no pictures)
  drawn      the same, drawing every frame as a window would (--draw-every-frame)
  window     the same script played into a real window on a private Xvfb display by xdotool, in real
             time (so the tour's length is the script's game time, about 11 minutes; --seconds cuts it)

Each prints the peak RSS, the RSS at the end of each minute (flat is the goal) and, with --before
BINARY, the same for an older build in the same run. Goals: headless and drawn 100 MB at most, window
80 MB at most. Example:
  bench/app/memory-tour.py --build build --before /tmp/old/virizavo headless drawn window --seconds 300
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from xvfb import Display


def rss_mb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
    except OSError:
        pass
    return None


class Sampler(threading.Thread):
    def __init__(self, proc):
        super().__init__(daemon=True)
        self.proc = proc
        self.samples = []  # (seconds, MB)
        self.start_time = time.monotonic()

    def run(self):
        while self.proc.poll() is None:
            mb = rss_mb(self.proc.pid)
            if mb is not None:
                self.samples.append((time.monotonic() - self.start_time, mb))
            time.sleep(0.25)


def report(label, samples, goal):
    if not samples:
        print(f"  {label:34s} (no samples)")
        return
    peak = max(mb for _, mb in samples)
    minutes = []
    for m in range(1, int(samples[-1][0] // 60) + 2):
        inside = [mb for t, mb in samples if t <= m * 60]
        if inside:
            minutes.append(inside[-1])
    each = " ".join(f"{mb:.0f}" for mb in minutes)
    print(f"  {label:34s} peak {peak:6.1f} MB   by minute: {each}   (goal {goal} MB)")


def play_headless(binary, assets, data, script, drawn):
    command = [binary, "--headless", "--asset-dir", assets, "--data-dir", data, "--script", script]
    if drawn:
        command.append("--draw-every-frame")
    proc = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    sampler = Sampler(proc)
    sampler.start()
    proc.wait()
    sampler.join()
    return sampler.samples


def play_window(binary, assets, data, script, seconds):
    with open(os.path.join(data, "gameconfig.json"), "w") as f:
        f.write('{"FullScreenResolution": -1, "WindowScreenResolution": 1, "FullScreen": false}\n')
    with Display("1280x720", 140) as display:
        env = dict(os.environ, DISPLAY=display.name, SDL_AUDIODRIVER="dummy")
        env.pop("SDL_VIDEODRIVER", None)
        proc = subprocess.Popen([binary, "--asset-dir", assets, "--data-dir", data, "--width", "1280", "--height",
                                 "720"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        sampler = Sampler(proc)
        sampler.start()
        xdo = lambda *args: subprocess.run(["xdotool", *args], env=env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
        window = None
        for _ in range(40):
            found = subprocess.run(["xdotool", "search", "--pid", str(proc.pid)], env=env, capture_output=True,
                                   text=True).stdout.split()
            if found:
                window = found[-1]
                break
            time.sleep(0.25)
        start = time.monotonic()
        due = start
        for line in open(script):
            if proc.poll() is not None or time.monotonic() - start > seconds:
                break
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "wait":
                due += float(words[1])
                time.sleep(max(0.0, due - time.monotonic()))
            elif words[0] in ("tap", "press", "release") and window:
                xdo("mousemove", "--window", window, words[1], words[2])
                if words[0] != "release":
                    xdo("mousedown", "1")
                if words[0] != "press":
                    xdo("mouseup", "1")
                due += 2 / 60
            elif words[0] == "key" and window:
                name = " ".join(words[1:]).replace(" ", "_")
                xdo("key", "--window", window, {"Escape": "Escape", "Enter": "Return"}.get(name, name))
                due += 2 / 60
        proc.kill()
        proc.wait()
        sampler.join()
        return sampler.samples


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build")
    ap.add_argument("--before", help="an older game binary to measure beside this one")
    ap.add_argument("--seconds", type=float, default=300.0, help="the window tour's length")
    ap.add_argument("what", nargs="+", choices=["headless", "drawn", "window"])
    a = ap.parse_args()
    assets = os.path.abspath(os.path.join(a.build, "assets"))
    script = os.path.abspath(os.path.join(a.build, "tests", "playthrough", "story-script.txt"))
    if not os.path.exists(script):
        sys.exit(f"{script} is missing: `make test` writes it")
    games = {"game": os.path.join(a.build, "virizavo")}
    if a.before:
        games["before"] = a.before
    work = tempfile.mkdtemp(prefix="vz-tour-")
    for what in a.what:
        print({"headless": "headless, drawing nothing", "drawn": "headless, drawing every frame",
               "window": f"window, the first {a.seconds:.0f} s in real time"}[what])
        for g, binary in games.items():
            data = os.path.join(work, f"{g}-{what}")
            os.makedirs(data)
            if what == "window":
                samples = play_window(binary, assets, data, script, a.seconds)
            else:
                samples = play_headless(binary, assets, data, script, what == "drawn")
            report(g, samples, 80 if what == "window" else 100)
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

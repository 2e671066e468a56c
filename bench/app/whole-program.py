#!/usr/bin/env python3
"""Whole-program figures of the game beside their references, measured in one run, runs alternated.

  idle   share of one core each program uses while it waits (windowed, on a private Xvfb display)
  start  milliseconds from starting the program to its first shown frame of a scene
  load   milliseconds to run the game with --help: the dynamic loader, static set-up and exit

The references: the bare SDL program (bare_window, built beside the benchmarks) and, with
--before BINARY, an older build of the game. The game runs on each SDL audio driver of --audio
(default: $SDL_AUDIODRIVER, else dummy); "alsa" on a machine without a sound card is the start of a
machine without sound. The start figure is taken in each display mode of --display (default both):
"window" (the game's data folder holds a windowed display configuration) and "full" (the game's default,
full screen; the bare window then asks for full screen too). Example:
  bench/app/whole-program.py --build build --before /tmp/old/virizavo --audio dummy,alsa idle start
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from xvfb import Display

TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime + stime


def game_command(binary, assets, data, args):
    return [binary, "--asset-dir", assets, "--data-dir", data] + args


def spawn(command, display, audio):
    env = dict(os.environ, DISPLAY=display.name, SDL_AUDIODRIVER=audio)
    env.pop("SDL_VIDEODRIVER", None)
    return subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def stop(proc):
    proc.send_signal(signal.SIGKILL)
    proc.wait()


def wait_for(proc, fragment, limit=20.0):
    """Seconds until a line of the program's output contains `fragment` (None when it never does).
    The output is drained on afterwards so that the program never blocks on a full pipe."""
    start = time.monotonic()
    found = threading.Event()
    seen = []

    def read():
        for line in proc.stdout:
            if not found.is_set() and fragment in line:
                seen.append(time.monotonic() - start)
                found.set()
    threading.Thread(target=read, daemon=True).start()
    found.wait(limit)
    return seen[0] if seen else None


def idle_share(command, display, audio, warmup, seconds, ready=None):
    proc = spawn(command, display, audio)
    wait_for(proc, ready or "\0", 0 if not ready else 20.0)
    time.sleep(warmup)
    before = cpu_seconds(proc.pid)
    t0 = time.monotonic()
    time.sleep(seconds)
    share = (cpu_seconds(proc.pid) - before) / (time.monotonic() - t0)
    stop(proc)
    return share * 100


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build")
    ap.add_argument("--before", help="an older game binary to measure beside this one")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--seconds", type=float, default=6.0)
    ap.add_argument("--audio", default=os.environ.get("SDL_AUDIODRIVER", "dummy"),
                    help="comma-separated SDL audio drivers to run the game on (idle: the first)")
    ap.add_argument("--display", default="window,full",
                    help="comma-separated display modes of the start figure: window, full")
    ap.add_argument("what", nargs="+", choices=["idle", "start", "load"])
    a = ap.parse_args()
    assets = os.path.abspath(os.path.join(a.build, "assets"))
    bare = os.path.join(a.build, "bench", "app", "bare_window")
    drivers = [d for d in a.audio.split(",") if d]
    games = {"game": os.path.join(a.build, "virizavo")}
    if a.before:
        games["before"] = a.before
    if ("idle" in a.what or "start" in a.what) and not os.path.exists(bare):
        sys.exit(f"{bare} is missing: `make bench` builds it")
    data = tempfile.mkdtemp(prefix="vz-bench-")

    def fresh(name, mode="full"):
        # A returning player's data folder: the first (untimed) run creates the databases.
        folder = os.path.join(data, f"{name}-{mode}")
        os.makedirs(folder, exist_ok=True)
        if mode == "window":
            with open(os.path.join(folder, "gameconfig.json"), "w") as f:
                f.write('{"FullScreenResolution": -1, "WindowScreenResolution": 1, "FullScreen": false}\n')
        return folder

    def past_opening(binary, name):
        folder = os.path.join(data, f"{name}-map")
        if not os.path.exists(folder):
            os.makedirs(folder)
            script = os.path.join(folder, "opening.txt")
            with open(script, "w") as f:
                f.write("wait 1.5\n" + "tap 640 360\nwait 1.2\n" * 4 + "tap 640 360\nwait 0.5\n" * 10)
            subprocess.run(game_command(binary, assets, folder, ["--headless", "--new-game", "--script", script]),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        return folder

    if "load" in a.what:
        times = {g: [] for g in games}
        for _ in range(a.runs * 30):
            for g, binary in games.items():
                t0 = time.monotonic()
                subprocess.run([binary, "--help"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                times[g].append((time.monotonic() - t0) * 1000)
        print("load, ms to run --help (median of %d alternated runs)" % (a.runs * 30))
        for g, values in times.items():
            print(f"  {g:40s} {statistics.median(values):7.1f}   min {min(values):.1f}")

    if "idle" in a.what or "start" in a.what:
        with Display() as display:
            if "idle" in a.what:
                # The opening talk of a new game waits for a tap with its page marker bobbing.
                # The map with no event: the opening read to its end headless, then resumed in a window.
                cases = [("bare SDL window", lambda _g: [bare, "idle", "60"], None)]
                for g in games:
                    cases.append((f"{g}: main scene, talk waiting",
                                  lambda gb, g=g: game_command(gb, assets, fresh(g), ["--new-game"]), "'Main'"))
                    cases.append((f"{g}: main scene, map with no event",
                                  lambda gb, g=g: game_command(gb, assets, past_opening(gb, g), ["--scene", "Main"]),
                                  "'Main'"))
                    cases.append((f"{g}: title", lambda gb, g=g: game_command(gb, assets, fresh(g),
                                                                              ["--scene", "Start"]), "'Start'"))
                results = {name: [] for name, _, _ in cases}
                for _ in range(a.runs):
                    for name, make, ready in cases:
                        binary = games.get(name.split(":")[0], None)
                        share = idle_share(make(binary), display, drivers[0], 4.0, a.seconds, ready)
                        results[name].append(share)
                print("idle, %% of one core (median of %d runs of %.0f s)" % (a.runs, a.seconds))
                for name, values in results.items():
                    each = " ".join(f"{v:.1f}" for v in values)
                    print(f"  {name:40s} {statistics.median(values):6.1f}   {each}")
            if "start" in a.what:
                cases = []
                for m in [m for m in a.display.split(",") if m]:
                    cases.append((f"bare SDL window, {m}", lambda _g, m=m: [bare, "start", m], "presented",
                                  drivers[0]))
                    for g in games:
                        for d in drivers:
                            cases.append((f"{g}: main scene, {d}, {m}",
                                          lambda gb, g=g, m=m: game_command(gb, assets, fresh(g, m), ["--new-game"]),
                                          "first frame of 'Main'", d))
                            cases.append((f"{g}: boot scene, {d}, {m}",
                                          lambda gb, g=g, m=m: game_command(gb, assets, fresh(g, m), []),
                                          "first frame of 'Boot'", d))
                results = {name: [] for name, _, _, _ in cases}
                for name, make, fragment, audio in cases:  # warm-up: databases made, files in the page cache
                    binary = games.get(name.split(":")[0], None)
                    proc = spawn(make(binary), display, audio)
                    wait_for(proc, fragment)
                    stop(proc)
                for _ in range(a.runs * 3):
                    for name, make, fragment, audio in cases:
                        binary = games.get(name.split(":")[0], None)
                        proc = spawn(make(binary), display, audio)
                        t = wait_for(proc, fragment)
                        stop(proc)
                        if t is not None:
                            results[name].append(t * 1000)
                print("start, ms to the first shown frame (median of %d alternated runs)" % (a.runs * 3))
                for name, values in results.items():
                    if values:
                        print(f"  {name:40s} {statistics.median(values):7.1f}   min {min(values):.1f}")
                    else:
                        print(f"  {name:40s} (no frame reported)")
    shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

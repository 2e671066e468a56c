"""A private Xvfb display for the whole-program benchmarks: `with Display() as d:` then DISPLAY=d.name."""
import os
import subprocess
import time


class Display:
    def __init__(self, size="1280x800", first=90):
        self.size = size
        self.first = first

    def __enter__(self):
        for n in range(self.first, self.first + 100):
            if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
                break
        self.name = f":{n}"
        self.proc = subprocess.Popen(["Xvfb", self.name, "-screen", "0", f"{self.size}x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        return self

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait()

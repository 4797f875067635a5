#!/usr/bin/env python3
"""Times the desktop window against the command line, each started as a new process and run over
a save folder to the verdict, in turns, and appends one JSON line per round.

  bench_window.py OUT ROUNDS CHARACTERS WINDOW CLI VIEWER SAVES

Needs an X server (DISPLAY; scripts/bench.sh runs it under xvfb-run). The window is started with
--run and counts as done when the run's report, verdict last, is in the viewer's log: the run
stores it there as it ends, and the window paints the verdict as soon as the run returns. The
command line counts as done when it exits, its report stored the same way. Each start finds no
log, so both write a fresh one.
"""
import json
import os
import subprocess
import sys
import time

VERDICTS = (b"Tessaly.exe should execute OK", b"Tessaly.exe may have issues")
TIMEOUT_S = 120


def fresh_log(viewer):
    log = os.path.join(viewer, "TessalyDebug.log")
    try:
        os.remove(log)
    except FileNotFoundError:
        pass
    return log


def verdict_in(log):
    try:
        with open(log, "rb") as f:
            tail = f.read()[-400:]
    except OSError:
        return False
    return any(v in tail for v in VERDICTS)


def time_window(window, viewer, saves):
    log = fresh_log(viewer)
    start = time.perf_counter()
    process = subprocess.Popen([window, "--viewer-dir", viewer, "--save-dir", saves, "--run"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while not verdict_in(log):
            if process.poll() is not None or time.perf_counter() - start > TIMEOUT_S:
                raise RuntimeError("the window ended or timed out before its verdict")
            time.sleep(0.0005)
        return time.perf_counter() - start
    finally:
        process.terminate()
        process.wait()


def time_cli(cli, viewer, saves):
    fresh_log(viewer)
    start = time.perf_counter()
    subprocess.run([cli, "--viewer-dir", viewer, "--save-dir", saves],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return time.perf_counter() - start


def main():
    out, rounds, characters, window, cli, viewer, saves = sys.argv[1:8]
    # Once each beforehand: the first start of a program pays for its files coming into memory.
    time_window(window, viewer, saves)
    time_cli(cli, viewer, saves)
    with open(out, "a") as lines:
        for r in range(1, int(rounds) + 1):
            ours = time_window(window, viewer, saves)
            base = time_cli(cli, viewer, saves)
            lines.write(json.dumps({"name": "window_run", "round": r,
                                    "characters": int(characters), "ours_s": ours,
                                    "base_s": base}) + "\n")
            lines.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())

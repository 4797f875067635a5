#!/usr/bin/env python3
"""Times a whole program against its baseline in turns and appends one JSON line per round.

  bench_alternate.py NAME OUT ROUNDS RUNS CHARACTERS OURS BASELINE [--prepare CMD]

Each round runs OURS RUNS times, then BASELINE RUNS times (hyperfine, no shell between), and
writes {"name", "round", "characters", "ours_s", "base_s"}: the two medians of that round.
--prepare runs before every timed run of OURS (a cold cache, say).
"""
import json
import subprocess
import sys
import tempfile


def main():
    name, out, rounds, runs, characters, ours, base = sys.argv[1:8]
    prepare = sys.argv[sys.argv.index("--prepare") + 1] if "--prepare" in sys.argv else None
    with tempfile.NamedTemporaryFile(suffix=".json") as export, open(out, "a") as lines:
        for r in range(1, int(rounds) + 1):
            medians = []
            for command in (ours, base):
                args = ["hyperfine", "-N", "--style", "none", "--runs", runs, "--warmup", "1",
                        "--export-json", export.name]
                if prepare and command is ours:
                    args += ["--prepare", prepare]
                subprocess.run(args + [command], check=True, stdout=subprocess.DEVNULL)
                with open(export.name) as f:
                    medians.append(json.load(f)["results"][0]["median"])
            lines.write(json.dumps({"name": name, "round": r, "characters": int(characters),
                                    "ours_s": medians[0], "base_s": medians[1]}) + "\n")
            lines.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())

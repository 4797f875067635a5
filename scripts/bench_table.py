#!/usr/bin/env python3
"""Turns the measurements of scripts/bench.sh into one Markdown table, a goal on every row.

  bench_table.py DIR [--quick]     the table, from the files in DIR
  bench_table.py --order PROGRAM   the names a benchmark program runs in each round, ours before
                                   its baseline; the program's own list of benchmarks on stdin
                                   (--benchmark_list_tests), so that a benchmark no row names runs
                                   too

DIR holds one PROGRAM.jsonl per benchmark program (*_bench) (bench/rounds.h: a line per benchmark and
round), commands.jsonl (scripts/bench_alternate.py: whole programs against their baselines, a
line per round) and counts.json (callgrind's instruction counts). Each row's figure is the median
over the rounds of ours against its baseline measured in the same round, with the range.
"""
import datetime
import json
import os
import pathlib
import platform
import statistics
import sys


def ratio(operation, program, ours, base, goal, kind="real"):
    """ours / baseline, per round, at most `goal`."""
    return dict(operation=operation, program=program, ours=ours, base=base, goal=goal,
                kind=kind, type="ratio")


def below(operation, program, ours, goal_s, kind="real"):
    """ours alone, at most `goal_s` seconds."""
    return dict(operation=operation, program=program, ours=ours, base=None, goal=goal_s,
                kind=kind, type="time")


def over(operation, program, ours, base, goal_s, kind="real"):
    """ours less its baseline, per round, at most `goal_s` seconds."""
    return dict(operation=operation, program=program, ours=ours, base=base, goal=goal_s,
                kind=kind, type="difference")


def counter(operation, program, ours, name, goal, unit):
    """a counter of ours (its largest over the rounds), at most `goal`."""
    return dict(operation=operation, program=program, ours=ours, base=None, goal=goal,
                counter=name, unit=unit, type="counter")


# Library rows are held to their baseline (1.0×); a row above it says in the README why the
# floor is higher. Times are wall-clock ("real") wherever a baseline runs as a child process,
# whose processor time the parent does not see.
ROWS = [
    ratio("Load a played-size save (31 KB) against reading it and running the key schedule",
          "character_load_bench", "BM_LoadCharacter/played_31KB",
          "BM_ReadAndKeySchedule/played_31KB", 2.0),
    ratio("Load a large save (4 MB) against reading it and running the key schedule",
          "character_load_bench", "BM_LoadCharacter/large_4MB",
          "BM_ReadAndKeySchedule/large_4MB", 2.0),
    below("Refuse a damaged string length in a 1.5 GB file", "character_load_bench",
          "BM_CorruptLengthInHugeFile", 1e-3),
    ratio("`FloatToStr` of 1 M values against `std::to_chars`", "conversion_bench",
          "BM_FloatToStr", "BM_ToCharsGeneral15", 1.0, "cpu"),
    ratio("`StrToFloat` of 1 M values against `std::from_chars`", "conversion_bench",
          "BM_StrToFloat", "BM_FromChars", 1.0, "cpu"),
    ratio("Log time stamp against `strftime`", "conversion_bench", "BM_FormatDateTimeLogStamp",
          "BM_StrftimeLogStamp", 1.0, "cpu"),
    ratio("Run over 2,000 characters in one process, offscreen: window against command line",
          "desktop_run_bench", "BM_WindowRun", "BM_ConsoleRun", 1.5),
    ratio("`Purge` (list only) of 100,000 files against find -mtime", "file_housekeeping_bench",
          "BM_PurgeListOnly100k", "BM_FindMtime100k", 1.0),
    ratio("`Find` at the bottom of a 200-level tree against find -name -quit",
          "file_housekeeping_bench", "BM_FindDeep", "BM_FindNameQuitDeep", 1.0),
    ratio("`Shred` of 1 GiB (flushed) against dd + rm, flushed", "file_housekeeping_bench",
          "BM_Shred1GiB", "BM_DdZerosAndRm1GiB/notrunc_fsync", 1.0),
    ratio("`Shred` of 1 GiB against dd + rm without the flush", "file_housekeeping_bench",
          "BM_Shred1GiB", "BM_DdZerosAndRm1GiB/notrunc", 1.0),
    ratio("`Gather` of 1,000 files of 64 KiB against tar -c", "file_utilities_bench",
          "BM_Gather/files_1000x64KiB", "BM_TarCreate/files_1000x64KiB", 1.0),
    ratio("`Scatter` of 1,000 files of 64 KiB against tar -x", "file_utilities_bench",
          "BM_Scatter/files_1000x64KiB", "BM_TarExtract/files_1000x64KiB", 1.0),
    ratio("`Gather` of a 1 GiB file against tar -c", "file_utilities_bench",
          "BM_Gather/file_1GiB", "BM_TarCreate/file_1GiB", 1.0),
    ratio("`Scatter` of a 1 GiB file against tar -x", "file_utilities_bench",
          "BM_Scatter/file_1GiB", "BM_TarExtract/file_1GiB", 1.0),
    ratio("`Compress` of 256 MiB against pigz -9 -p 1", "file_utilities_bench",
          "BM_Compress256MiB", "BM_PigzCompress256MiB", 1.0),
    ratio("`Decompress` of 256 MiB against pigz -d -p 1", "file_utilities_bench",
          "BM_Decompress256MiB", "BM_PigzDecompress256MiB", 1.0),
    counter("`Decompress` of 1 GiB: peak memory of the whole process", "file_utilities_bench",
            "BM_DecompressPeakMemory1GiB", "peak_rss_MiB", 16, "MiB"),
    ratio("`ExecConsolePipe` of 100 MB (1 M lines) against getline", "win_misc_execution_bench",
          "BM_ExecConsolePipe100MB", "BM_GetlineBaseline100MB", 1.0),
    ratio("`ExecConsolePipe` of 100 MB against a redirect to /dev/null",
          "win_misc_execution_bench", "BM_ExecConsolePipe100MB", "BM_ShellToDevNull100MB", 1.0),
    counter("`ExecConsolePipe`: memory of the list of lines over the text's size",
            "win_misc_execution_bench", "BM_ExecConsolePipe100MB", "list_per_text", 1.3, "×"),
    ratio("`Execute` of /bin/true, waiting, against posix_spawn", "win_misc_execution_bench",
          "BM_ExecuteTrue", "BM_PosixSpawnTrue", 1.0),
    ratio("`ProcessList` of 2,000 processes against ps", "process_list_bench", "BM_ProcessList",
          "BM_PsListing", 1.0),
    ratio("`AppRunning` of a name not running against `ProcessList`", "process_list_bench",
          "BM_AppRunningNotFound", "BM_ProcessList", 1.0),
    ratio("`FontInstalled` after the first call against a fresh fontconfig list",
          "font_lookup_bench", "BM_FontInstalledAgain", "BM_FontconfigListAfresh", 1.0, "cpu"),
    below("`FontInstalled` after the first call", "font_lookup_bench", "BM_FontInstalledAgain",
          1e-4, "cpu"),
    ratio("Item catalogue of a base-game-sized folder, cold, against cat of its files",
          "game_catalogue_bench", "BM_BuildCatalogueFromGame", "BM_CatGameFiles", 5.0),
    ratio("Item catalogue, cold, against reading the files and decompressing every part (LZ4)",
          "game_catalogue_bench", "BM_BuildCatalogueFromGame", "BM_Lz4Floor", 1.5),
    counter("Item catalogue, cold: peak memory of the whole process", "game_catalogue_bench",
            "BM_CataloguePeakMemory", "peak_rss_MB", 60, "MB"),
    over("Item catalogue, warm (from the cache), over a start without any game",
         "game_catalogue_bench", "BM_StartFromCache", "BM_StartWithoutGame", 2e-3),
    below("Save-folder search of a home with 10 Steam accounts and 5 prefixes",
          "save_folder_search_bench", "BM_FindSaveFolders", 20e-3),
]

# Rows from commands.jsonl (whole programs, scripts/bench_alternate.py): name -> (operation,
# goal on the ratio).
COMMAND_ROWS = {
    "cli_run": ("Command line: a whole run over {characters} played-size saves against cat of "
                "them, the log left by the run before (the report replaces it whole: no wait)",
                1.0),
    "cli_first_run": ("Command line: the first run in a viewer folder over {characters} "
                      "played-size saves against cat of them (the log created: its 10 ms wait "
                      "included)", 1.0),
    "window_run": ("Desktop window against command line, each started and run to the verdict "
                   "on an X server (Xvfb), {characters} characters", 1.5),
}

# counts.json: key -> (operation, goal, unit, divisor).
LOADER_GOAL = 5.0
STARTUP_GOAL = 1.5e6


def strip_suffixes(name):
    """BM_X/iterations:3/real_time -> BM_X: the names the rows use."""
    return "/".join(p for p in name.split("/")
                    if not p.startswith("iterations:") and not p.startswith("min_time:")
                    and p not in ("real_time", "process_time"))


def order(program, listed):
    """Ours before its baseline for every row, then whatever no row names."""
    names = []
    for row in ROWS:
        if row["program"] != program:
            continue
        for name in (row["ours"], row["base"]):
            if name and name not in names:
                names.append(name)
    for name in listed:
        name = strip_suffixes(name.strip())
        if name and name not in names:
            names.append(name)
    return names


def load_rounds(folder):
    """{program: {name: {round: line}}}"""
    programs = {}
    for path in sorted(folder.glob("*_bench.jsonl")):
        runs = {}
        for text in path.read_text().splitlines():
            if text.startswith("{"):
                line = json.loads(text)
                runs.setdefault(line["name"], {})[line["round"]] = line
        programs[path.stem] = runs
    return programs


def show_time(s):
    sign = "−" if s < 0 else ""  # a difference below its baseline
    s = abs(s)
    for unit, factor in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if s >= factor:
            return f"{sign}{s / factor:.3g} {unit}"
    return f"{sign}{s / 1e-9:.3g} ns"


def spread(values, show):
    """median (lowest–highest), or the one value"""
    med = statistics.median(values)
    if len(values) == 1:
        return med, show(med)
    return med, f"{show(med)} ({show(min(values))}–{show(max(values))})"


def times(ratio_value):
    return f"{ratio_value:.2f}×"


def main():
    if sys.argv[1:2] == ["--order"]:
        print(",".join(order(sys.argv[2], sys.stdin.read().split())))
        return 0
    folder = pathlib.Path(sys.argv[1])
    quick = "--quick" in sys.argv
    programs = load_rounds(folder)
    used = set()
    rows = []
    failed = False

    def verdict(ok):
        return "—" if quick else ("met" if ok else "**missed**")

    def rounds_of(program, name):
        runs = programs.get(program, {}).get(name)
        if runs:
            used.add((program, name))
        return runs or {}

    for program, runs in programs.items():
        for name, by_round in runs.items():
            for line in by_round.values():
                if line.get("error"):
                    print(f"bench_table.py: {program} {name} failed: {line['error']}",
                          file=sys.stderr)
                    failed = True

    for row in ROWS:
        ours = rounds_of(row["program"], row["ours"])
        if not ours:
            continue
        clock = "cpu_s" if row.get("kind") == "cpu" else "real_s"
        measure = "CPU" if row.get("kind") == "cpu" else "wall"
        if row["type"] == "counter":
            values = [r["counters"].get(row["counter"]) for r in ours.values()]
            values = [v for v in values if v is not None]
            if not values:
                continue
            worst = max(values)
            unit = row["unit"]
            shown = f"{worst:.2f}×" if unit == "×" else f"{worst:.1f} {unit}"
            goal = f"≤ {row['goal']:g}×" if unit == "×" else f"≤ {row['goal']:g} {unit}"
            rows.append((row["operation"], shown, "—", "—", goal,
                         verdict(worst <= row["goal"])))
            continue
        if row["type"] == "time":
            values = [r[clock] for r in ours.values()]
            med, shown = spread(values, show_time)
            rows.append((row["operation"], f"{shown} ({measure})", "—", "—",
                         f"≤ {show_time(row['goal'])}", verdict(med <= row["goal"])))
            continue
        base = rounds_of(row["program"], row["base"])
        both = sorted(set(ours) & set(base))
        if not both:
            continue
        ours_t = [ours[r][clock] for r in both]
        base_t = [base[r][clock] for r in both]
        if row["type"] == "ratio":
            ratios = [o / b if b > 0 else float("inf") for o, b in zip(ours_t, base_t)]
            med, shown = spread(ratios, times)
            rows.append((row["operation"], f"{show_time(statistics.median(ours_t))} ({measure})",
                         show_time(statistics.median(base_t)), shown, f"≤ {row['goal']:g}×",
                         verdict(med <= row["goal"])))
        else:
            differences = [o - b for o, b in zip(ours_t, base_t)]
            med, shown = spread(differences, show_time)
            rows.append((row["operation"], f"{show_time(statistics.median(ours_t))} ({measure})",
                         show_time(statistics.median(base_t)), shown,
                         f"≤ +{show_time(row['goal'])}", verdict(med <= row["goal"])))

    counts_file = folder / "counts.json"
    if counts_file.exists():
        c = json.loads(counts_file.read_text())
        per_byte = (c["loader_with_save"] - c["loader_without"]) / c["save_bytes"]
        rows.append((f"Loader: instructions per parsed byte of a played-size save "
                     f"({c['save_bytes'] / 1000:.0f} KB; callgrind, inside the loader "
                     f"(`TCharacter`'s construction) of the command line's run; {c['build']})", f"{per_byte:.2f}", "—", "—",
                     f"≤ {LOADER_GOAL:g}", verdict(per_byte <= LOADER_GOAL)))
        rows.append((f"Command line: start-up (`--version`), instructions (callgrind; "
                     f"{c['build']})", f"{c['startup'] / 1e6:.2f} M", "—", "—",
                     f"≤ {STARTUP_GOAL / 1e6:g} M", verdict(c["startup"] <= STARTUP_GOAL)))

    commands_file = folder / "commands.jsonl"
    if commands_file.exists():
        by_name = {}
        for text in commands_file.read_text().splitlines():
            if text.startswith("{"):
                line = json.loads(text)
                by_name.setdefault(line["name"], []).append(line)
        for name, lines in by_name.items():
            operation, goal = COMMAND_ROWS.get(name, (name, None))
            operation = operation.format(characters=f"{lines[0].get('characters', 0):,}")
            ratios = [ln["ours_s"] / ln["base_s"] for ln in lines]
            med, shown = spread(ratios, times)
            rows.append((operation,
                         f"{show_time(statistics.median(ln['ours_s'] for ln in lines))} (wall)",
                         show_time(statistics.median(ln["base_s"] for ln in lines)), shown,
                         f"≤ {goal:g}×" if goal else "none yet",
                         verdict(med <= goal) if goal else "**no goal**"))

    # Whatever no row names is shown alone, so that a new benchmark is never left out.
    for program, runs in sorted(programs.items()):
        for name, by_round in runs.items():
            if (program, name) not in used:
                med, shown = spread([r["real_s"] for r in by_round.values()], show_time)
                rows.append((f"{program}: {name}", f"{shown} (wall)", "—", "—", "none yet",
                             "**no goal**"))

    head = json.loads((folder / "machine.json").read_text()) if (folder / "machine.json").exists() \
        else {}
    load_end = os.getloadavg()[0]
    model = ""
    try:
        model = next(line.split(":", 1)[1].strip() for line in open("/proc/cpuinfo")
                     if line.startswith("model name"))
    except (OSError, StopIteration):
        pass
    rounds = head.get("rounds", 1)
    print(f"Measured {datetime.date.today().isoformat()} on {platform.node()}: "
          f"{os.cpu_count()} cores ({model}), load average {head.get('load_start', 0):.1f} at the "
          f"start and {load_end:.1f} at the end. Ours and its baseline run in turns, "
          f"{rounds} round{'s' if rounds != 1 else ''}; a ratio is the median of the rounds' "
          f"ratios, with the lowest and highest in brackets"
          f"{' (--quick: small inputs, one round, nothing judged)' if quick else ''}.")
    print()
    print("| Operation | Ours | Baseline | Ratio | Goal | Met |")
    print("|---|---|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")
    # A benchmark that no longer runs fails the script (and CI), whatever its figures.
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

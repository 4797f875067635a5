#!/usr/bin/env bash
# Builds the Debian packages (scripts/package_linux.sh) and checks them as a player's system sees
# them: lintian finds no errors; each package holds what it should and depends on the libraries
# its programs link; apt can resolve those dependencies (--simulate); dpkg installs both into a
# scratch root, where the installed command-line program checks the demo, the desktop program runs
# the same check offscreen, man renders both manual pages, bash completes the CLI's options and a
# program builds against the library's CMake package; dpkg then removes them without a trace.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t debs < <(scripts/package_linux.sh)
player=${debs[0]}
dev=${debs[1]}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "check_linux_package: $*" >&2
  exit 1
}

# Warnings are printed and kept; an error fails the check.
lintian --fail-on error --tag-display-limit 0 "$player" "$dev" >&2

dpkg-deb -c "$player" | awk '{print $6}' | sed 's,^\./,/,' >"$work/player.list"
dpkg-deb -c "$dev" | awk '{print $6}' | sed 's,^\./,/,' >"$work/dev.list"
for path in /usr/bin/tessaly-debugger /usr/bin/tessaly-debugger-cli \
  /usr/share/applications/tessaly-debugger.desktop \
  /usr/share/icons/hicolor/48x48/apps/tessaly-debugger.png \
  /usr/share/man/man1/tessaly-debugger-cli.1.gz /usr/share/man/man1/tessaly-debugger.1.gz \
  /usr/share/bash-completion/completions/tessaly-debugger-cli \
  /usr/share/doc/tessaly-debugger/copyright /usr/share/doc/tessaly-debugger/README.md; do
  grep -qx "$path" "$work/player.list" || fail "$player lacks $path"
done
for pattern in '^/usr/include/tessaly/base/errors\.h$' '^/usr/lib/.*/libtessaly_core\.a$' \
  '^/usr/lib/.*/cmake/TessalyLibrary/TessalyLibraryConfig\.cmake$' \
  '^/usr/share/doc/tessaly-debugger-dev/copyright$'; do
  grep -qE "$pattern" "$work/dev.list" || fail "$dev has nothing like $pattern"
done
# A player installs no headers and the library's package no programs.
! grep -E '^/usr/(include|lib)/' "$work/player.list" || fail "$player holds development files"
! grep -E '^/usr/bin/' "$work/dev.list" || fail "$dev holds programs"
# The dependencies come from the libraries the programs link (dpkg-shlibdeps).
depends=$(dpkg-deb -f "$player" Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6widgets6; do
  grep -q "\b$library\b" <<<"$depends" || fail "$player does not depend on $library: $depends"
done
suggests=$(dpkg-deb -f "$player" Suggests)
for package in bash-completion man-db; do
  grep -q "\b$package\b" <<<"$suggests" || fail "$player does not suggest $package: $suggests"
done
# Both copyright files in Debian's machine-readable format, with a licence for every part.
for deb in "$player" "$dev"; do
  name=$(dpkg-deb -f "$deb" Package)
  dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/doc/$name/copyright" >"$work/copyright"
  head -1 "$work/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$deb's copyright file is not in the machine-readable format"
  for licence in $(sed -n 's/^License: \(.*\)/\1/p' "$work/copyright" | sort -u); do
    grep -qx "License: $licence" "$work/copyright" || continue
    awk -v l="License: $licence" '$0 == l {getline; if ($0 ~ /^ /) found = 1} END {exit !found}' \
      "$work/copyright" || fail "$deb's copyright names $licence without its text"
  done
done
apt-get install --simulate -qq "./$player" "./$dev" >/dev/null

# A root that holds nothing but dpkg's database.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
(cd "$root" && find . -path ./var/lib/dpkg -prune -o -print | sort) >"$work/before"
in_root() { dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless "$@"; }
# Without the dependencies, which this root lacks on purpose (apt resolved them above).
in_root -i "$player" "$dev" >"$work/dpkg.log" 2>&1 || fail "dpkg -i failed: $(cat "$work/dpkg.log")"
in_root -L tessaly-debugger >"$work/installed"
grep -qx /usr/bin/tessaly-debugger-cli "$work/installed" || fail "dpkg -L lists no CLI"
grep -qx /usr/share/man/man1/tessaly-debugger-cli.1.gz "$work/installed" || fail "dpkg -L lists no manual page"

# The installed CLI on a copy of the demo: issues found (1), and the report in the viewer's log.
cli=$root/usr/bin/tessaly-debugger-cli
cp -r examples/demo "$work/demo"
status=0
"$cli" --viewer-dir "$work/demo/viewer" --save-dir "$work/demo/saves" >"$work/cli.out" || status=$?
[ "$status" -eq 1 ] || fail "the installed CLI ended with $status on the demo, not 1"
# The log holds the run's report in Windows lines, its first line stamped with the time, and ends
# in a blank line.
unstamped() {
  sed -E -e 's/\r$//' -e '1s,^[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9:]{8} - ,,' -e '${/^$/d}' \
    "$work/demo/viewer/TessalyDebug.log"
}
unstamped >"$work/cli.log"
grep -q '^Looking for character directories' "$work/cli.log" || fail "the CLI's log holds no run"
tail -n "$(wc -l <"$work/cli.log")" "$work/cli.out" | cmp -s - "$work/cli.log" ||
  fail "the CLI's log is not the end of its report"
"$cli" --version | grep -q '^tessaly-debugger-cli [0-9]' || fail "the CLI gives no version"

# The installed desktop program starts offscreen, runs the same check and writes the same log.
rm "$work/demo/viewer/TessalyDebug.log"
desktop=$root/usr/bin/tessaly-debugger
QT_QPA_PLATFORM=offscreen "$desktop" --version | grep -q '[0-9]\.[0-9]' || fail "no desktop version"
QT_QPA_PLATFORM=offscreen "$desktop" --viewer-dir "$work/demo/viewer" \
  --save-dir "$work/demo/saves" --run >/dev/null 2>&1 &
pid=$!
same_report() { diff "$work/cli.log" <(unstamped 2>/dev/null) >"$work/report.diff" 2>&1; }
for _ in $(seq 150); do
  same_report && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
kill "$pid" 2>/dev/null || fail "the desktop program ended by itself"
wait "$pid" || true
same_report || fail "the desktop program's log is not the CLI's report: $(cat "$work/report.diff")"

# Each manual page renders without warnings and names every option its program's --help names.
for program in tessaly-debugger-cli tessaly-debugger; do
  MANWIDTH=100 man --warnings -l "$root/usr/share/man/man1/$program.1.gz" \
    >"$work/$program.man" 2>"$work/man.err"
  [ ! -s "$work/man.err" ] || fail "man warns about $program(1): $(cat "$work/man.err")"
  QT_QPA_PLATFORM=offscreen "$root/usr/bin/$program" --help | grep -oE '^  --[a-z-]+' |
    while read -r option; do
      grep -qe "^ *$option\b" "$work/$program.man" || fail "$program(1) lacks $option"
    done
done

# Bash completes the CLI's options (the same as --help's) and only folders after --viewer-dir
# and --game-dir.
mkdir -p "$work/complete/alpha" "$work/complete/apple"
touch "$work/complete/afile"
complete_cli() {
  bash -c 'source /usr/share/bash-completion/bash_completion
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
    _tessaly_debugger_cli tessaly-debugger-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort' \
    bash "$root/usr/share/bash-completion/completions/tessaly-debugger-cli" tessaly-debugger-cli "$@"
}
diff <(complete_cli -) <("$cli" --help | grep -oE '^  --[a-z-]+' | tr -d ' ' | sort) >&2 ||
  fail "the completion's options are not those of --help"
diff <(complete_cli --viewer-dir "$work/complete/a") \
  <(printf '%s\n' "$work/complete/alpha" "$work/complete/apple") >&2 ||
  fail "--viewer-dir does not complete folders alone"
diff <(complete_cli --details --save-dir="$work/complete/al") <(echo "$work/complete/alpha") >&2 ||
  fail "--save-dir= does not complete folders"
diff <(complete_cli --game-dir "$work/complete/a") \
  <(printf '%s\n' "$work/complete/alpha" "$work/complete/apple") >&2 ||
  fail "--game-dir does not complete folders alone"

# The library's CMake package, as installed, builds the example program.
cmake -S examples/library-consumer -B "$work/consumer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$root/usr" >/dev/null
cmake --build "$work/consumer" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null

# Removed, the packages leave the root as it was.
in_root --purge tessaly-debugger tessaly-debugger-dev >/dev/null
(cd "$root" && find . -path ./var/lib/dpkg -prune -o -print | sort) >"$work/after"
diff "$work/before" "$work/after" >&2 || fail "removing the packages left files behind"
echo "Linux package check passed"

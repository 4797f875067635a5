#!/usr/bin/env bash
# Prints the README's figures of what the set-up commands and the package install on a fresh
# Debian 12 system, measured from this machine's package lists: apt answers as if only a minimal
# system (the packages of priority "required" and apt, without recommended ones, as
# `debootstrap --variant=minbase` makes it) were installed. Build folders and the test count are
# measured where they exist (after scripts/demo.sh and scripts/test.sh).
#   scripts/readme_figures.sh [player.deb]
set -euo pipefail
deb=${1:+$(realpath "$1")}
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/empty"
apt_as_fresh=(-o Dir::State::status="$work/status" -o Debug::NoLocking=1)

# The minimal system's dpkg status: each package apt would install on an empty one, as installed.
mapfile -t required < <(apt-cache dumpavail | awk '/^Package:/ {p = $2} /^Priority: required/ {print p}' | sort -u)
apt-get -s -o Dir::State::status="$work/empty" -o Debug::NoLocking=1 --no-install-recommends \
  install "${required[@]}" apt 2>/dev/null |
  awk '/^Inst / {gsub(/[()]/, "", $3); print $2 "=" $3}' >"$work/base"
[ -s "$work/base" ] || { echo "readme_figures.sh: apt lists nothing; run apt-get update" >&2; exit 1; }
: >"$work/status"
while read -r package; do
  apt-cache show "$package" | awk 'BEGIN {RS = ""; ORS = "\n\n"} NR == 1' |
    sed '1a Status: install ok installed' >>"$work/status"
done <"$work/base"

# "N packages, D MB to download, S MB on disk" for one apt-get install on the minimal system.
install_figures() {
  local answer
  answer=$(apt-get "${apt_as_fresh[@]}" --assume-no install "$@" 2>&1 || true)
  local count download disk
  count=$(sed -n 's/.* \([0-9]*\) newly installed.*/\1/p' <<<"$answer")
  # "Need to get 94.6 MB/97.8 MB of archives": the second figure counts what apt's cache holds too.
  download=$(sed -n 's/^Need to get \(.*\) of archives.*/\1/p' <<<"$answer" | sed 's/.*\///')
  disk=$(sed -n 's/^After this operation, \([0-9.,]* [kMG]B\) of additional.*/\1/p' <<<"$answer")
  echo "${count:-?} packages, ${download:-?} to download, ${disk:-?} on disk"
}

for profile in demo test; do
  mapfile -t packages < <(scripts/setup.sh --list "$profile")
  echo "scripts/setup.sh $profile: $(install_figures --no-install-recommends "${packages[@]}")"
done
if [ -n "$deb" ]; then
  echo "apt install $(basename "$deb"): $(install_figures "$deb")"
  echo "  with --no-install-recommends: $(install_figures --no-install-recommends "$deb")"
fi
for dir in build/cli build/default; do
  [ -d "$dir" ] && echo "$dir: $(du -sh "$dir" | cut -f1)"
done
if [ -f build/default/CTestTestfile.cmake ]; then
  echo "tests: $(ctest --test-dir build/default -N | sed -n 's/^Total Tests: //p')"
fi

#!/usr/bin/env bash
# Prints the README's figures of what the set-up commands and the package install on a fresh
# Debian 12 system, measured from this machine's package lists: apt answers as if only a minimal
# system (the packages of priority "required" and apt, without recommended ones, as
# `debootstrap --variant=minbase` makes it) were installed, with git for the set-up commands. Build folders and the test count are
# measured where they exist (after scripts/demo.sh and scripts/test.sh).
#   scripts/readme_figures.sh [player.deb]
set -euo pipefail
deb=${1:+$(realpath "$1")}
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/empty"

# A minimal system's dpkg status (each package apt would install on an empty one, as installed),
# with the packages named as well: git for the set-up commands, which run in a clone.
make_status() {  # make_status <status file> [packages...]
  apt-get -s -o Dir::State::status="$work/empty" -o Debug::NoLocking=1 --no-install-recommends \
    install "${required[@]}" apt "${@:2}" 2>/dev/null |
    awk '/^Inst / {gsub(/[()]/, "", $3); print $2 "=" $3}' >"$work/base"
  [ -s "$work/base" ] || { echo "readme_figures.sh: apt lists nothing; run apt-get update" >&2; exit 1; }
  : >"$1"
  while read -r package; do
    apt-cache show "$package" | awk 'BEGIN {RS = ""; ORS = "\n\n"} NR == 1' |
      sed '1a Status: install ok installed' >>"$1"
  done <"$work/base"
}
mapfile -t required < <(apt-cache dumpavail | awk '/^Package:/ {p = $2} /^Priority: required/ {print p}' | sort -u)

# "N packages, D MB to download, S MB on disk" for one apt-get install on the minimal system.
install_figures() {  # install_figures <status file> <apt-get install arguments...>
  local answer
  answer=$(apt-get -o Dir::State::status="$1" -o Debug::NoLocking=1 --assume-no install "${@:2}" \
             2>&1 || true)
  local count download disk
  count=$(sed -n 's/.* \([0-9]*\) newly installed.*/\1/p' <<<"$answer")
  # "Need to get 94.6 MB/97.8 MB of archives": the second figure counts what apt's cache holds too.
  download=$(sed -n 's/^Need to get \(.*\) of archives.*/\1/p' <<<"$answer" | sed 's/.*\///')
  disk=$(sed -n 's/^After this operation, \([0-9.,]* [kMG]B\) of additional.*/\1/p' <<<"$answer")
  echo "${count:-?} packages, ${download:-?} to download, ${disk:-?} on disk"
}

make_status "$work/with-git" git
for profile in demo test; do
  mapfile -t packages < <(scripts/setup.sh --list "$profile")
  echo "scripts/setup.sh $profile: $(install_figures "$work/with-git" --no-install-recommends "${packages[@]}")"
done
if [ -n "$deb" ]; then
  make_status "$work/minimal"
  echo "apt install $(basename "$deb"): $(install_figures "$work/minimal" "$deb")"
  echo "  with --no-install-recommends: $(install_figures "$work/minimal" --no-install-recommends "$deb")"
fi
for dir in build/cli build/default; do
  [ -d "$dir" ] && echo "$dir: $(du -sh "$dir" | cut -f1)"
done
if [ -f build/default/CTestTestfile.cmake ]; then
  echo "tests: $(ctest --test-dir build/default -N | sed -n 's/^Total Tests: //p')"
fi

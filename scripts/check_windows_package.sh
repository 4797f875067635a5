#!/usr/bin/env bash
# Checks the Windows zips as their users use them. The player's zip must hold exactly the two
# programs, README.txt (CRLF line ends, naming every option the CLI's help lists), LICENSE.txt and
# THIRD-PARTY-NOTICES.txt; unpacked beside Tessaly.exe in a copy of the demo's viewer folder,
# tessaly-debugger.exe started there under Wine (on an X server with a window manager) with no
# viewer folder named, the save folder given and the run started must log the Linux command-line
# program's report on the same demo. The widgets gallery from the developer's zip must start and
# show its window.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t zips < <(scripts/package_windows.sh)
zip=$(realpath "${zips[0]}")
gallery_zip=$(realpath "${zips[1]}")
scripts/setup.sh windows-test
cmake --preset default >/dev/null
cmake --build --preset default --target tessaly-debugger-cli -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/windows" "$work/linux"
cp -r examples/demo/. "$work/windows/"
cp -r examples/demo/. "$work/linux/"

# What each zip holds, exactly (a gallery in the viewer's folder would confuse a player).
listing() { unzip -Z1 "$1" | sort | tr '\n' ' '; }
expect_listing() {
  [ "$(listing "$1")" = "$2" ] || { echo "$(basename "$1") holds: $(listing "$1"), not: $2" >&2; exit 1; }
}
expect_listing "$zip" \
  "LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt tessaly-debugger-cli.exe tessaly-debugger.exe "
expect_listing "$gallery_zip" "LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt tessaly-widgets-gallery.exe "

(cd "$work/windows/viewer" && unzip -q "$zip")
(mkdir -p "$work/gallery" && cd "$work/gallery" && unzip -q "$gallery_zip")
printf 'MZ' >"$work/windows/viewer/Tessaly.exe"
for text in README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt; do
  file=$work/windows/viewer/$text
  if [ "$(grep -c $'\r$' "$file")" -ne "$(wc -l <"$file")" ]; then
    echo "$text in the zip has a line without CRLF" >&2; exit 1
  fi
done

log=$work/windows/viewer/TessalyDebug.log
gallery=$work/gallery-window
tests/support/run_on_x11_screen.sh sh -c "
  wineboot -i >/dev/null 2>&1
  cd '$work/windows/viewer' && wine ./tessaly-debugger.exe --save-dir ../saves --run &
  for i in \$(seq 1 600); do grep -q '^Tessaly.exe ' '$log' 2>/dev/null && break; sleep 0.1; done
  cd '$work/gallery' && wine ./tessaly-widgets-gallery.exe &
  xdotool search --sync --onlyvisible --name '^Tessaly widgets gallery\$' >'$gallery' &
  for i in \$(seq 1 300); do [ -s '$gallery' ] && break; sleep 0.1; done
  wineserver -k"
[ -s "$gallery" ] || { echo "the zipped widgets gallery showed no window" >&2; exit 1; }
echo "the zipped widgets gallery shows its window"

# After the X session: a Wine started without a display first would keep its windows off it.
# README.txt speaks of every option the program's own help lists, and of the version zipped.
cli_help=$(cd "$work/windows/viewer" && wine ./tessaly-debugger-cli.exe --help 2>/dev/null | tr -d '\r')
options=$(grep -o -- '^  --[a-z-]*' <<<"$cli_help" | tr -d ' ')
[ -n "$options" ] || { echo "the zipped CLI's help lists no options" >&2; exit 1; }
for option in $options; do
  grep -q -- "$option" "$work/windows/viewer/README.txt" ||
    { echo "README.txt does not mention $option" >&2; exit 1; }
done
# The version in the zip's name is the programs' own and README.txt's.
zipped=$(basename "$zip" | sed -n 's/^tessaly-debugger-\([0-9.]*\)-windows-x64\.zip$/\1/p')
said=$(cd "$work/windows/viewer" && wine ./tessaly-debugger-cli.exe --version 2>/dev/null | tr -d '\r')
[ "$said" = "tessaly-debugger-cli ${zipped%.*} (Build ${zipped##*.})" ] ||
  { echo "the zip is $zipped but the CLI says: $said" >&2; exit 1; }
grep -q -F "Tessaly Debugger $zipped for Windows" "$work/windows/viewer/README.txt" ||
  { echo "README.txt does not name the version $zipped" >&2; exit 1; }
echo "README.txt names every option of the CLI and the version"

# The log's one entry: a time stamp, " - ", the report; made alike as the CLI comparison does.
[ -f "$log" ] || { echo "the program wrote no log" >&2; exit 1; }
window=$(sed -e '1s/^[0-9/]* [0-9:]* - //' -e 's/\r$//' -e 's#\\#/#g' "$log" |
  sed -e "s#[A-Za-z]:$(echo "$work/windows" | sed 's#[.[\*^$]#\\&#g')#<demo>#g" | sed '/^$/{$d}')
cli=$PWD/build/default/app/cli/tessaly-debugger-cli
# The demo holds characters with problems: the program's status is 1, which is no failure here.
linux=$(cd "$work/linux" && { "$cli" --viewer-dir viewer --save-dir saves || true; } |
          sed -n '/^Looking for character directories in /,$p' | sed "s#$work/linux#<demo>#g")
if [ "$window" != "$linux" ]; then
  echo "The zipped program's report differs from the Linux program's:" >&2
  diff <(echo "$linux") <(echo "$window") >&2 || true
  exit 1
fi
echo "the zipped program's report matches the Linux program's ($(echo "$linux" | wc -l) lines)"

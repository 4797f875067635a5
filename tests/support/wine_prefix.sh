#!/usr/bin/env bash
# Runs a command with the Wine prefix that WINEPREFIX names, made first when the folder is missing:
# as a copy of one template prefix beside it (wine-prefix-template, made once by wineboot), whose
# system folders (the 600 MB of Wine's own programs and libraries, which Wine does not change
# while it runs) are hard links into the template. A test with a prefix of its own then costs a
# few MB and no wineboot. A prefix that exists is Wine's to manage, as without this script.
# Usage: WINEPREFIX=<prefix> wine_prefix.sh <command> [arguments...]
set -euo pipefail
prefix=${WINEPREFIX:?WINEPREFIX names no prefix}
template=$(dirname "$prefix")/wine-prefix-template

# Made under a new name and renamed once whole, so that a folder found is a whole prefix.
make_template() {
  rm -rf "$template.new"
  # Without a display: the template's processes end with its server, before any copy is made.
  env -u DISPLAY WINEPREFIX="$template.new" WINEDEBUG=-all \
    WINEDLLOVERRIDES="winemenubuilder.exe=d" wineboot -i >/dev/null 2>&1
  WINEPREFIX="$template.new" wineserver -w
  mv "$template.new" "$template"
}
copy_template() {
  local system=(drive_c/windows/system32 drive_c/windows/syswow64)
  rm -rf "$prefix.new"
  mkdir -p "$prefix.new"
  tar -C "$template" "${system[@]/#/--exclude=./}" -cf - . | tar -C "$prefix.new" -xf -
  for folder in "${system[@]}"; do
    [ -d "$template/$folder" ] && cp -al "$template/$folder" "$prefix.new/$folder"
  done
  mv "$prefix.new" "$prefix"
}

if [ ! -d "$prefix" ]; then
  (
    flock 9
    [ -d "$template" ] || make_template
    [ "$prefix" = "$template" ] || [ -d "$prefix" ] || copy_template
  ) 9>"$template.lock"
fi
exec "$@"

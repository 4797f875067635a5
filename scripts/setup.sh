#!/usr/bin/env bash
# Installs the Debian 12 packages that one entry point needs, only those that are missing.
# Usage: scripts/setup.sh [--list] [demo|build|test|bench|screenshot|fuzz|windows-test|windows-package|package]
#        (default: build; --list prints the profile's packages and installs nothing)
#   demo        the command-line program alone (no Qt, no test libraries)
#   build       every program, test and benchmark of the default preset
#   test        build, plus the X server, window manager and tools the window tests drive
#   bench       build, plus what scripts/bench.sh uses besides the
#               benchmarks: hyperfine, pigz (a baseline) and valgrind (callgrind counts)
#   screenshot  build, plus the X server and window manager the README's screenshot is taken under
#   fuzz        clang and its libFuzzer runtime for the fuzz preset (no Qt, no test libraries)
#   windows-test     build, plus the MinGW-w64 cross build and Wine to run its tests
#   windows-package  the cross-built programs (desktop and command line) and their zip
#   package     build, plus what makes and checks the Debian packages (scripts/package_linux.sh,
#               scripts/check_linux_package.sh)
# Without root or sudo it prints the commands to run as root and stops. Recommended packages are
# left out (--no-install-recommends): everything the entry points use is listed here.
set -euo pipefail

list_only=false
if [ "${1:-}" = --list ]; then
  list_only=true
  shift
fi
profile=${1:-build}
# The platform layer lists installed fonts (fontconfig) and other programs' windows (xcb) and
# asks the desktop's screen-saver service over D-Bus (libdbus); the game's record databases and
# text archives are LZ4-compressed (liblz4).
cli=(cmake ninja-build g++ nlohmann-json3-dev zlib1g-dev libfontconfig-dev libxcb1-dev
     libxcb-ewmh-dev libxcb-icccm4-dev libdbus-1-dev liblz4-dev)
full=("${cli[@]}" libgtest-dev libgmock-dev libbenchmark-dev
      qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev fonts-dejavu-core)
# The window test drives the real program on an X server with a window manager.
x11=(xvfb xauth openbox xdotool x11-utils inotify-tools)
# The Windows cross build: MinGW-w64 compilers, GoogleTest's sources and zlib built for Windows;
# Python turns the program's PNG pictures into Windows icons. LZ4 is built from Debian's source
# package, fetched by the build (scripts/fetch_lz4_source.sh) with apt-get source, which unpacks
# it with dpkg-source (dpkg-dev) and checks it against Debian's keyring.
mingw=(g++-mingw-w64-x86-64-posix googletest libz-mingw-w64-dev python3 dpkg-dev xz-utils
       debian-archive-keyring)
case "$profile" in
  demo) packages=("${cli[@]}") ;;
  build) packages=("${full[@]}") ;;
  # The conversion tests also run under a German locale, whose decimal separator is a comma; the
  # association tests check the caches the desktop's update tools build and validate entries; the
  # screen-saver tests switch an Xvfb server's screen saver through libX11, loaded at run time;
  # the name lookup tests resolve through nss_wrapper's host and user files; the desktop
  # screen-saver tests start a session bus of their own (dbus-daemon); the compression tests and
  # scripts/check_library_package.sh check zlib streams with Python's zlib; the manual page test
  # renders a page with man.
  test) packages=("${full[@]}" "${x11[@]}" libx11-6 desktop-file-utils shared-mime-info locales
                  libnss-wrapper dbus-daemon python3 man-db) ;;
  bench) packages=("${full[@]}" hyperfine pigz valgrind xvfb xauth) ;;
  screenshot) packages=("${full[@]}" "${x11[@]}") ;;
  fuzz) packages=("${cli[@]}" clang libclang-rt-14-dev) ;;
  # The Windows tests compare with the Linux programs of the default preset and run under Wine.
  # The window tests give Wine an X server of their own (xvfb-run).
  # The desktop program's window test drives it under Wine as on Linux (openbox, xdotool).
  windows-test) packages=("${full[@]}" "${mingw[@]}" wine wine64 "${x11[@]}" zip unzip) ;;
  windows-package) packages=("${cli[@]}" "${mingw[@]}" zip) ;;
  # CPack's Debian packages: file finds the programs, dpkg-shlibdeps (dpkg-dev) their dependencies.
  # The check runs lintian, renders the manual page (man-db) and completes through bash-completion.
  package) packages=("${full[@]}" dpkg-dev file lintian man-db bash-completion) ;;
  *)
    echo "scripts/setup.sh: unknown profile '$profile' (demo, build, test, bench, screenshot, fuzz, windows-test, windows-package, package)" >&2
    exit 64
    ;;
esac

if $list_only; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# The German locale (profile test): the same command is run here or printed for root.
locale_command="echo 'de_DE.UTF-8 UTF-8' >>/etc/locale.gen && locale-gen"
locale_missing() {
  [ "$profile" = test ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'
}
# Generates de_DE.UTF-8 once, as root or through sudo.
generate_locale() {
  locale_missing || return 0
  echo "Generating the de_DE.UTF-8 locale" >&2
  "$@" sh -c "$locale_command" >&2
}
can_sudo() { command -v sudo >/dev/null && sudo -n true 2>/dev/null; }

# What a user without root's rights asks an administrator to run, once.
print_root_commands() {
  echo "That needs root. Run this as root (or ask your administrator), then try again:"
  echo
  [ ${#missing[@]} -eq 0 ] ||
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
  locale_missing && echo "  $locale_command"
  echo
}

if [ ${#missing[@]} -eq 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    generate_locale
  elif can_sudo; then
    generate_locale sudo
  elif locale_missing; then
    # Everything builds; only the tests under a German locale cannot make their point.
    {
      echo "The de_DE.UTF-8 locale is missing, so the tests under a locale with a decimal comma"
      echo "will be skipped."
      print_root_commands
    } >&2
  fi
  exit 0
fi

# Status text goes to stderr so that a program's output on stdout (--json) stays clean.
install() {
  echo "Installing: ${missing[*]}" >&2
  "$@" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
  "$@" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >&2
}

if [ "$(id -u)" -eq 0 ]; then
  install
  generate_locale
elif can_sudo; then
  install sudo
  generate_locale sudo
elif command -v sudo >/dev/null && [ -t 0 ] && sudo -v; then
  install sudo
  generate_locale sudo
else
  {
    echo "These Debian packages are missing: ${missing[*]}"
    print_root_commands
  } >&2
  exit 1
fi

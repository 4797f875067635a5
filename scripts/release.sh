#!/usr/bin/env bash
# Makes a release from a clean tree into build/release: the player's Windows zip, the developer's
# widgets-gallery zip, the two Debian packages and SHA256SUMS over them. The version is the CMake
# project's; CHANGELOG.md must have its section. Each product is checked as its users use it
# (scripts/check_windows_package.sh, scripts/check_linux_package.sh) before it is copied.
#   scripts/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -n "$(git status --porcelain --untracked-files=normal 2>/dev/null)" ]; then
  echo "scripts/release.sh: the tree has changes; a release is made from a clean tree" >&2
  git status --short >&2
  exit 1
fi

version=$(sed -n 's/^project(TessalyDebugger VERSION \([0-9.]*\)\${TESSALY_BUILD_NUMBER}.*/\1/p' \
            CMakeLists.txt)
build_number=$(sed -n 's/^set(TESSALY_BUILD_NUMBER \([0-9]*\) .*/\1/p' CMakeLists.txt)
version=$version$build_number
[ -n "$build_number" ] || { echo "scripts/release.sh: no version in CMakeLists.txt" >&2; exit 1; }
grep -q "^## $version\b" CHANGELOG.md ||
  { echo "scripts/release.sh: CHANGELOG.md has no section \"## $version\"" >&2; exit 1; }

out=build/release
rm -rf "$out"
mkdir -p "$out"

# The checks build the products themselves (through the package scripts) and then use them:
# what they checked is what is released, copied from where the package scripts put it.
scripts/check_windows_package.sh >&2
scripts/check_linux_package.sh >&2
made=("build/windows-release/tessaly-debugger-$version-windows-x64.zip"
      "build/windows-release/tessaly-widgets-gallery-$version-windows-x64.zip"
      "build/package/packages/tessaly-debugger_${version}_amd64.deb"
      "build/package/packages/tessaly-debugger-dev_${version}_amd64.deb")
expected=()
for file in "${made[@]}"; do
  [ -f "$file" ] || { echo "scripts/release.sh: the checks left no $file" >&2; exit 1; }
  cp "$file" "$out/"
  expected+=("$(basename "$file")")
done

(cd "$out" && sha256sum "${expected[@]}" >SHA256SUMS && sha256sum -c --quiet SHA256SUMS)
echo "Release $version in $out:"
(cd "$out" && for file in "${expected[@]}" SHA256SUMS; do
  printf '  %-52s %10s bytes\n' "$file" "$(stat -c %s "$file")"
done)
cat "$out/SHA256SUMS"

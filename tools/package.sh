#!/usr/bin/env bash
# Builds the Debian package tavolin_<version>_<architecture>.deb with Debian's own tools
# (debian/, dpkg-buildpackage, debhelper) and checks it with lintian.
#
#   tools/package.sh OUTPUT_FOLDER
#       a clean build of the program from the sources, with Debian's build flags
#   tools/package.sh --from-build BUILD_FOLDER OUTPUT_FOLDER
#       packs the executable of a CMake build folder that exists (its tavolin target
#       built), so the tests need not compile the program a second time
#
# The version is the project version in CMakeLists.txt; debian/changelog must name it.
# The package lands in OUTPUT_FOLDER; lintian's findings are printed, and an error fails.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)

prebuilt=""
if [[ "${1:-}" == "--from-build" ]]; then
    [[ $# -eq 3 ]] || { echo "usage: $0 [--from-build BUILD_FOLDER] OUTPUT_FOLDER" >&2; exit 2; }
    prebuilt=$(cd "$2" && pwd)
    [[ -x "$prebuilt/tavolin" ]] || { echo "$prebuilt holds no built tavolin" >&2; exit 1; }
    shift 2
fi
[[ $# -eq 1 ]] || { echo "usage: $0 [--from-build BUILD_FOLDER] OUTPUT_FOLDER" >&2; exit 2; }
mkdir -p "$1"
output=$(cd "$1" && pwd)

version=$(sed -nE 's/^project\(Tavolin VERSION ([0-9][0-9.]*).*/\1/p' "$source_dir/CMakeLists.txt")
changelog_version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
if [[ "$version" != "$changelog_version" ]]; then
    echo "debian/changelog names version $changelog_version, CMakeLists.txt $version: add a changelog entry (dch -v $version)" >&2
    exit 1
fi

metainfo_version=$(sed -nE 's/.*<release version="([^"]+)".*/\1/p' "$source_dir/resources/desktop/de.tavolin.tavolin.metainfo.xml" | head -n 1)
if [[ "$version" != "$metainfo_version" ]]; then
    echo "the AppStream metadata's newest release is $metainfo_version, CMakeLists.txt names $version: add a <release>" >&2
    exit 1
fi

# dpkg-buildpackage works in a copy, so the source folder and its builds stay untouched.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree="$work/tavolin-$version"
mkdir "$tree"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -) | tar -C "$tree" -xf -
else
    tar -C "$source_dir" --exclude=./build --exclude=./run --exclude=./screenshots -cf - . | tar -C "$tree" -xf -
fi

(cd "$tree" && TAVOLIN_PREBUILT="$prebuilt" dpkg-buildpackage --build=binary --no-sign)

package=$(find "$work" -maxdepth 1 -name "tavolin_${version}_*.deb" -print -quit)
[[ -n "$package" ]] || { echo "dpkg-buildpackage made no tavolin_${version}_*.deb" >&2; exit 1; }
cp "$package" "$output/"
package="$output/$(basename "$package")"
lintian --fail-on error --info "$package"
echo "Package: $package"

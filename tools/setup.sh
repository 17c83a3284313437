#!/usr/bin/env bash
# Installs what building, running and testing the catalogue needs on Debian 12 (bookworm), then
# builds it into build/. Safe to run again: it installs only what is missing.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian 12's own versions: Qt 6.4, CMake 3.25. The last line builds and checks the Debian
# package: dpkg-shlibdeps and file for its dependencies.
packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-declarative-dev qt6-webengine-dev qml6-module-qtwebengine libgl-dev zlib1g-dev
    liblzma-dev libxcb1-dev
    xvfb xauth x11-utils xdotool imagemagick procps
    fonts-wqy-zenhei fonts-arphic-uming fonts-arphic-ukai curl clang-format
    dpkg-dev file lintian desktop-file-utils
)

sudo=
if [ "$(id -u)" -ne 0 ]; then
    sudo=sudo
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
        missing+=("$package")
    fi
done
if ! command -v npm >/dev/null; then
    missing+=(nodejs npm)
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${missing[@]}"
fi

# The movie engine, at the version and checksum in package-lock.json, with our changes made to
# it (tools/ruffle/patch-ruffle.mjs, run by npm's postinstall step, which fails the install when
# they no longer apply): installed again when either changes. The stamp is ours, written only
# once the install and the changes have both succeeded: npm's own .package-lock.json is written
# even when the changes then fail.
stamp="$root/node_modules/.catalogue-installed"
if [ ! -f "$stamp" ] || [ "$root/package-lock.json" -nt "$stamp" ] \
    || [ "$root/package.json" -nt "$stamp" ] \
    || [ "$root/tools/ruffle/patch-ruffle.mjs" -nt "$stamp" ]; then
    (cd "$root" && npm ci --no-audit --no-fund && touch "$stamp")
fi

# Warnings are errors here, with the toolchain pinned above.
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$root/build"

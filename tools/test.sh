#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test on a virtual display.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/tools/setup.sh"

# Every tracked C++ file must be as .clang-format lays it out.
(cd "$root" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror)

. "$root/tools/xvfb.sh"
start_virtual_display
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
export QT_QPA_PLATFORM=xcb
cd "$root/build"
ctest --output-on-failure --timeout 600

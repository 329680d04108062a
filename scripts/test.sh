#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# Every source file keeps the house format.
find "$root/src" "$root/app" "$root/tests" "$root/bench" "$root/tools" \( -name '*.cpp' -o -name '*.h' \) \
    -print0 | xargs -0 clang-format --dry-run --Werror
"$root/scripts/build.sh"
# A compiler warning stops the tests, also one an earlier build kept.
"$root/scripts/kept_warnings.sh"
cd "$root/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 300

#!/usr/bin/env bash
# Configures build/ and builds the targets given (the program alone: kolva), or everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if (($#)); then
    cmake --build "$root/build" -j"$(nproc)" --target "$@"
else
    cmake --build "$root/build" -j"$(nproc)"
fi

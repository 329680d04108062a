#!/usr/bin/env bash
# Configures build/ and builds the targets given (the program alone: kolva), or everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Warnings are errors only when KOLVA_WERROR=ON is in the environment (the test script).
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKOLVA_WERROR="${KOLVA_WERROR:-OFF}" >/dev/null
if (($#)); then
    cmake --build "$root/build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "$@"
else
    cmake --build "$root/build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
fi

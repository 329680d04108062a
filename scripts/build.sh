#!/usr/bin/env bash
# Configures build/ and builds the targets given (the program alone: kolva), or everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The same compile flags for the program and the tests, so that one build does not redo the
# other's (the test script checks the warnings each compile kept). The compile database lists
# every object the build makes, whichever targets are built: the test script counts only the
# warnings of those.
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
if (($#)); then
    cmake --build "$root/build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "$@"
else
    cmake --build "$root/build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
fi

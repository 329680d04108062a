#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests), and starts the program on the data folder data/ of this
# checkout (or the folder given as KOLVA_DATA). The first run writes the settings file beside the
# program with a freshly generated database password, readable by its owner only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" kolva make_manual
manual="$root/resources/graph/MANUAL.pdf"
[[ -f $manual ]] || "$root/build/tools/make_manual" "$manual"
data=${KOLVA_DATA:-$root/data}
mkdir -p "$data"
ini="$root/build/app/kolva.INI"
if [[ ! -f $ini ]]; then
    umask 077
    password=$(head -c 32 /dev/urandom | base64 | tr -d '/+=\n' | head -c 32)
    printf '[QVFiles]\nDataPath=%s/\nGraphPath=%s/\nDbPassword=%s\n' \
        "$data" "$root/resources/graph" "$password" >"$ini"
    chmod 600 "$ini"
    echo "Settings written to $ini (keep it: it holds the database password)."
fi
exec "$root/build/app/kolva" "$@"

#!/usr/bin/env bash
# Fails, showing them, when compiles of the build in build/ kept warnings (cmake/keep_warnings.sh
# keeps them beside each object): also those an earlier build kept, for the program's targets or
# the tests', as long as the build still makes that object. The warnings kept for a source since
# deleted or renamed are dropped; the compile database lists the objects the build makes, and
# without it every kept warning counts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The object of each entry of the compile database: its "output", or the compile's -o, under its
# "directory".
objects() {
    awk '/^ *"directory":/ { split($0, f, "\""); dir = f[4] }
        /^ *"output":/ { split($0, f, "\""); out = f[4] }
        /^ *"command":/ {
            if (match($0, / -o (\\"[^\\]+\\"|[^ "]+)/)) {
                option = substr($0, RSTART + 4, RLENGTH - 4)
                gsub(/\\"/, "", option)
            }
        }
        /^}/ {
            o = out != "" ? out : option
            if (o != "")
                print (substr(o, 1, 1) == "/" ? o : dir "/" o)
            out = option = ""
        }' "$1"
}

mapfile -t warned < <(find "$root/build" -name '*.warnings' | sort)
database="$root/build/compile_commands.json"
if ((${#warned[@]})) && [[ -f $database ]]; then
    declare -A live=()
    while IFS= read -r object; do
        live[$object]=1
    done < <(objects "$database" | xargs -r -d '\n' realpath -m --)
    if ((${#live[@]})); then
        kept=()
        for file in "${warned[@]}"; do
            if [[ -n ${live[$(realpath -m -- "${file%.warnings}")]:-} ]]; then
                kept+=("$file")
            else
                echo "Dropped the warnings of an object the build no longer makes: $file" >&2
                rm -f -- "$file"
            fi
        done
        warned=("${kept[@]}")
    fi
fi
if ((${#warned[@]})); then
    cat "${warned[@]}" >&2
    echo "Compiler warnings in ${#warned[@]} file(s): fix them." >&2
    exit 1
fi

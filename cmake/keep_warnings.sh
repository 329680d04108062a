#!/bin/sh
# Runs one compile as given (after any other launcher, such as ccache) and keeps what it warned
# in <object>.warnings beside the object, removed again by a clean compile. The test script fails
# on those files (scripts/kept_warnings.sh), so a warning stops it even in an object an earlier
# build made, while the program's and the tests' builds keep the same compile flags and neither
# rebuilds the other's; the file of an object the build no longer makes (its source deleted or
# renamed) is dropped there.
object=
previous=
for argument in "$@"; do
    [ "$previous" = "-o" ] && object=$argument
    previous=$argument
done
[ -n "$object" ] || exec "$@"
log="$object.warnings"
"$@" 2>"$log.part"
status=$?
cat "$log.part" >&2
# The option tag ([-Wunused-variable]) names a warning in any language of the compiler.
if grep -q -e 'warning:' -e '\[-W' "$log.part"; then
    mv -f "$log.part" "$log"
else
    rm -f "$log.part" "$log"
fi
exit $status

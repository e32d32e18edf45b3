#!/bin/sh
# The folders say what may use what; this fails on an include that crosses the line.
#   shared/  includes none of the subsystem folders, so every one of them may use it;
#   viewer/  includes only shared/: it shows any text file and knows no run;
#   app/     is the window that ties the subsystems together: elsewhere only the files that
#            hold TForm1's own handlers (the list at the top of app/TForm1.h) include it.
set -eu
cd "$(dirname "$0")/../src"
status=0
crossing() { # folder, pattern of forbidden includes
    found="$(grep -rnE "#include \"($2)/" "$1" || true)"
    [ -z "$found" ] || { printf '%s\n' "$found"; status=1; }
}
crossing shared 'app|entry|generate|resultfile|viewer'
crossing viewer 'app|entry|generate|resultfile'

handlers="$(sed -n 's#^//   \([a-z]*/[A-Za-z0-9]*\.cpp\).*#\1#p' app/TForm1.h)"
for file in $(grep -rlE '#include "app/' entry generate resultfile viewer); do
    printf '%s\n' "$handlers" | grep -qx "$file" ||
        { echo "$file includes app/ but holds none of TForm1's handlers"; status=1; }
done
[ "$status" = 0 ] || echo "FAIL: an include crosses the folders' lines (scripts/check-includes.sh)" >&2
exit "$status"

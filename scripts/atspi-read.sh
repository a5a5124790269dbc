#!/bin/sh
# Starts KVORDOSE2 from a copy of the application folder APPDIR and reads its
# main window and viewer through AT-SPI (scripts/atspi-read.py, arguments
# after APPDIR). Run it inside scripts/a11y-session.sh; the locale is the
# caller's (LANG=de_DE.UTF-8 for the German texts).
#   scripts/a11y-session.sh scripts/atspi-read.sh build/app [--expect 'push button "Add"']...
set -eu
here=$(cd "$(dirname "$0")" && pwd)
appdir=$1
shift
work=$(mktemp -d)
program=
cleanup() {
    if [ -n "$program" ]; then
        kill "$program" 2>/dev/null || true
        wait "$program" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
# A folder of its own: the program's working files and settings stay there.
mkdir "$work/app" "$work/config"
for f in KVORDOSE2 readcd-host libreadcd.so dose.csv chains.csv dosedata.txt; do
    [ -e "$appdir/$f" ] && cp "$appdir/$f" "$work/app/"
done
cp "$appdir"/*.qm "$work/app/" 2>/dev/null || true
XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" "$work/app/KVORDOSE2" >"$work/program.log" 2>&1 &
program=$!
status=0
/usr/bin/python3 "$here/atspi-read.py" "$@" || status=$?
if [ "$status" -ne 0 ]; then
    echo "--- program output:"
    cat "$work/program.log"
fi
exit "$status"

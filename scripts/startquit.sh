#!/usr/bin/env bash
# Starts the program and quits it, again and again, as fast as a user could:
# each start is closed as soon as its windows show (the start-up instructions,
# then the main window). Runs on a virtual X server with core dumps on, by
# default with the sanitizer build. A start that ends otherwise than cleanly
# (a signal, an exit status other than 0, no main window within the time) is
# counted, and its output and core file are kept for a look with gdb.
#
#   scripts/startquit.sh [--program PATH] [--cycles N] [--display :N] [--keep DIR]
#                        [--tips]
#
#   --program  the program to start (default: build-asan/app/KVORDOSE2, built
#              here with -DKVOR_SANITIZE=ON when missing)
#   --cycles   how many starts (default 200)
#   --display  the X display to start Xvfb on (default :44)
#   --keep     where the logs and cores of failed starts go (default: a new
#              folder under /tmp, named at the end)
#   --tips     with the start-up instructions shown (default: turned off, as
#              most users have them)
set -uo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

program="$root/build-asan/app/KVORDOSE2"
cycles=200
display=":44"
keep=""
tips=false
while [ $# -gt 0 ]; do
    case "$1" in
        --program) program="$(realpath "$2")"; shift 2 ;;
        --cycles) cycles="$2"; shift 2 ;;
        --display) display="$2"; shift 2 ;;
        --keep) keep="$2"; shift 2 ;;
        --tips) tips=true; shift ;;
        *) sed -n '2,20p' "$0"; exit 2 ;;
    esac
done

if [ ! -x "$program" ] && [ "$program" = "$root/build-asan/app/KVORDOSE2" ]; then
    echo "== building the sanitizer build"
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKVOR_WERROR=ON -DKVOR_SANITIZE=ON \
        -DKVOR_BENCH=OFF -DKVOR_TESTS=OFF || exit 2
    cmake --build build-asan --target KVORDOSE2 readcd-host readcd || exit 2
fi
[ -x "$program" ] || { echo "no program at $program"; exit 2; }

work="$(mktemp -d /tmp/startquit.XXXXXX)"
keepOwn=false
[ -z "$keep" ] && keepOwn=true
keep="${keep:-$work/failed}"
mkdir -p "$keep"
cc -O2 -o "$work/closewindows" scripts/closewindows.c -lX11 || exit 2

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null' EXIT
for _ in $(seq 50); do
    DISPLAY="$display" xwininfo -root >/dev/null 2>&1 && break
    sleep 0.1
done

# The per-user settings of a user who has started the program before.
config="$work/config"
mkdir -p "$config"
if ! $tips; then
    printf '[Options]\nShow%%20Tips%%20at%%20Startup=0\n' >"$config/$(basename "$program").conf"
fi

ulimit -c unlimited
export DISPLAY="$display" XDG_CONFIG_HOME="$config" HOME="$work" QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS="abort_on_error=1:disable_coredump=0:detect_leaks=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:abort_on_error=1"
caption="KVOR Database of Dose Coefficients: Workers and Members of the Public"

failures=0
for cycle in $(seq "$cycles"); do
    run="$work/run"
    rm -rf "$run"
    mkdir -p "$run"
    (cd "$run" && exec "$program" >"$run/output.log" 2>&1) &
    pid=$!
    "$work/closewindows" "$pid" 30 "$caption"
    closed=$?
    # A copy that does not end once its windows are closed is counted as one that hangs.
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -ABRT "$pid"
        closed=3
    fi
    wait "$pid"
    status=$?
    if [ "$status" -ne 0 ] || [ "$closed" -ne 0 ]; then
        failures=$((failures + 1))
        case "$closed" in
            1) why="no main window within 30 s" ;;
            3) why="still running 10 s after its windows were closed" ;;
            *) why="ended with status $status" ;;
        esac
        [ "$status" -gt 128 ] && why="$why (signal $((status - 128)))"
        echo "cycle $cycle of $cycles: $why"
        mkdir -p "$keep/$cycle"
        cp -a "$run/." "$keep/$cycle/"
        sed -n '1,40p' "$run/output.log" | sed 's/^/    /'
    fi
    [ $((cycle % 50)) -eq 0 ] && echo "$cycle starts, $failures failed so far"
done
if [ "$failures" -eq 0 ]; then
    echo "$cycles starts, none failed"
    $keepOwn && rm -rf "$work"
else
    echo "$cycles starts, $failures failed; logs and cores in $keep"
fi
[ "$failures" -eq 0 ]

#!/bin/sh
# Runs a command as it would run on a desktop with a screen reader: on a
# virtual display of its own, in a D-Bus session of its own with the
# accessibility bus started, the Qt programs on X11 with their accessibility
# bridge on. Works as root and without any session running; ends the display,
# the buses and whatever the command left behind, and gives up after
# KVOR_A11Y_SECONDS (default 120).
#   scripts/a11y-session.sh COMMAND [ARGUMENT...]
set -eu
if [ "${KVOR_A11Y_INNER:-}" != 1 ]; then
    export KVOR_A11Y_INNER=1
    exec timeout -k 5 "${KVOR_A11Y_SECONDS:-120}" \
        xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
        dbus-run-session -- "$0" "$@"
fi
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || launcher=/usr/lib/at-spi2-core/at-spi-bus-launcher
"$launcher" --launch-immediately >/dev/null 2>&1 &
bus=$!
trap 'kill "$bus" 2>/dev/null || true' EXIT
# The accessibility bus answers once the launcher has started it.
i=0
while [ $i -lt 50 ]; do
    if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; then
        break
    fi
    i=$((i + 1))
    sleep 0.1
done
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
"$@"

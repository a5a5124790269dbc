#!/usr/bin/env bash
# Installs what is missing, builds the application folder (the program, the
# engine, its data and the help documents; no tests, no benchmarks) and starts
# KVORDOSE2. Without a display it runs on a virtual one and says how to look at
# it and how to stop it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target app_folder -j"$(nproc)"
program="$PWD/build/app/KVORDOSE2"
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec "$program" "$@"
fi

# The first display number nobody uses.
display=99
while [[ -e "/tmp/.X${display}-lock" || -e "/tmp/.X11-unix/X${display}" ]]; do
    display=$((display + 1))
done
Xvfb ":${display}" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "${program_pid:-}" "$xvfb_pid" 2>/dev/null || true' EXIT INT TERM
for _ in $(seq 50); do
    [[ -e "/tmp/.X11-unix/X${display}" ]] && break
    sleep 0.1
done
DISPLAY=":${display}" "$program" "$@" &
program_pid=$!
cat <<EOT
KVORDOSE2 is running on the virtual display :${display} (no screen is attached).
  See it:   DISPLAY=:${display} import -window root shot.png    (then open shot.png)
  Stop it:  Ctrl+C here, or: kill ${program_pid}
EOT
wait "$program_pid"

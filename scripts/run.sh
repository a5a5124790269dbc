#!/usr/bin/env bash
# Installs what is missing, builds the application folder and starts KVORDOSE2
# (under Xvfb when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec build/app/KVORDOSE2 "$@"
else
    exec xvfb-run -a -s "-screen 0 1280x1024x24" build/app/KVORDOSE2 "$@"
fi

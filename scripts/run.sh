#!/usr/bin/env bash
# Installs what is needed, builds, and starts Allotrace (under Xvfb when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target allotrace tidewash allotrace_resources

# The program needs the laboratory system's launch argument; without one given here, a local
# one with the login name and no credential, service or species.
if (($# == 0)); then
  set -- "local:${USER:-$(id -un)}:::"
fi

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec ./build/Allotrace/allotrace "$@"
fi
echo "No display: starting Allotrace under Xvfb."
exec xvfb-run -a -s "-screen 0 1280x800x24" ./build/Allotrace/allotrace "$@"

#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: an optimised build, then a build
# under AddressSanitizer and UndefinedBehaviorSanitizer. Warnings in the project's own code fail
# both builds. The tests labelled xvfb need a real X server and run under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DALLOTRACE_WERROR=ON
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs" -LE xvfb)
(cd build && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -L xvfb)

if [[ "${ALLOTRACE_SKIP_SANITIZERS:-0}" != 1 ]]; then
  # A CI machine's disk need not hold both builds at once: there the optimised one goes first.
  if [[ "${ALLOTRACE_FREE_DISK:-0}" == 1 ]]; then rm -rf build; fi
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DALLOTRACE_SANITIZE=ON -DALLOTRACE_BENCH=OFF -DALLOTRACE_WERROR=ON
  cmake --build build-asan -j "$jobs"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs" -LE xvfb)
  (cd build-asan && ASAN_OPTIONS=detect_leaks=1 xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -L xvfb)
fi

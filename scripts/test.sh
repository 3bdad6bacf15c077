#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: an optimised build, then a build
# under AddressSanitizer and UndefinedBehaviorSanitizer. Warnings in the project's own code fail
# both builds. The tests labelled xvfb need a real X server and run under xvfb-run.
# Each step prints its wall and CPU time, so a slow machine's log shows where the time went.
set -euo pipefail
cd "$(dirname "$0")/.."

step() {
  local name=$1; shift
  local start=$SECONDS
  local -a before after
  read -r -a before < <(cpu_ticks)
  "$@"
  read -r -a after < <(cpu_ticks)
  local hz
  hz=$(getconf CLK_TCK)
  printf '== %s: %d s wall, %d s user, %d s system\n' "$name" $((SECONDS - start)) \
    $(((after[0] - before[0]) / hz)) $(((after[1] - before[1]) / hz))
}

# User and system clock ticks of all finished children of this script's shell (read from /proc,
# as a builtin in a subshell would count the subshell's children only).
cpu_ticks() {
  local -a f
  read -r -a f < "/proc/$$/stat"
  echo "${f[15]}" "${f[16]}"
}

./scripts/install-deps.sh
jobs=$(nproc)

optimised() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DALLOTRACE_DEBUG_INFO=none -DALLOTRACE_WERROR=ON
  cmake --build build -j "$jobs"
}
step "optimised build" optimised
step "optimised tests" bash -c "cd build && ctest --output-on-failure -j $jobs -LE xvfb"
step "optimised xvfb tests" bash -c \
  "cd build && xvfb-run -a -s '-screen 0 1280x1024x24' ctest --output-on-failure -L xvfb"

if [[ "${ALLOTRACE_SKIP_SANITIZERS:-0}" != 1 ]]; then
  # A CI machine's disk need not hold both builds at once: there the optimised one goes first.
  if [[ "${ALLOTRACE_FREE_DISK:-0}" == 1 ]]; then rm -rf build; fi
  # Below six cores a sanitised build of the widgets does not fit the time a CI run has: there the
  # sanitised pass takes every non-GUI library and all headless GUI logic with their tests, and the
  # widget, screenshot and X tests run in the optimised pass only. ALLOTRACE_SANITIZE_WIDGETS=1 or 0
  # decides it by hand.
  widgets=${ALLOTRACE_SANITIZE_WIDGETS:-$((jobs >= 6))}
  if [[ "$widgets" == 1 ]]; then widgets=ON; else widgets=OFF; fi
  echo "== sanitizer pass with widgets: $widgets"
  sanitised() {
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DALLOTRACE_SANITIZE=ON -DALLOTRACE_DEBUG_INFO=lines \
      -DALLOTRACE_WIDGETS="$widgets" -DALLOTRACE_BENCH=OFF -DALLOTRACE_WERROR=ON
    cmake --build build-asan -j "$jobs"
  }
  step "sanitizer build" sanitised
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
  export ASAN_OPTIONS=detect_leaks=1
  step "sanitizer tests" bash -c "cd build-asan && ctest --output-on-failure -j $jobs -LE xvfb"
  if [[ "$widgets" == ON ]]; then
    step "sanitizer xvfb tests" bash -c \
      "cd build-asan && xvfb-run -a -s '-screen 0 1280x1024x24' ctest --output-on-failure -L xvfb"
  fi
fi

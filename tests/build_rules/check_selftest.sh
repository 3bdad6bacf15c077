#!/usr/bin/env bash
# check_selftest.sh: runs a source check on planted sources and wants it to fail on exactly the
# lines marked "// expect: reported", in files of any name, and on nothing in the folders it is
# told to skip. Arguments after "--" go to the check, before the skipped folders.
#
#   check_selftest.sh <check script> <fixture root> [<skipped folder>...] [-- <check option>...]
set -uo pipefail

usage="usage: check_selftest.sh <check script> <fixture root> [skipped folder...] [-- check option...]"
check=${1:?$usage}
root=${2:?$usage}
shift 2
skips=()
while (($#)) && [[ "$1" != -- ]]; do
  skips+=("$1")
  shift
done
(($#)) && shift
options=("$@")
set -- "${skips[@]}"

output=$(bash "$check" "$root" "${options[@]}" "$@")
status=$?
if ((status == 0)); then
  echo "the check passed planted faults:"
  echo "$output"
  exit 1
fi

expected=$(grep -rn '// expect: reported' "$root" | cut -d: -f1,2 | sort)
for skip in "$@"; do
  expected=$(grep -v "^$root/$skip/" <<<"$expected")
done
reported=$(grep -E '^[^:]+:[0-9]+: ' <<<"$output" | cut -d: -f1,2 | sort -u)
missed=$(comm -23 <(echo "$expected") <(echo "$reported"))
extra=$(comm -13 <(echo "$expected") <(echo "$reported"))
if [[ -n "$missed" || -n "$extra" ]]; then
  [[ -n "$missed" ]] && printf 'planted but not reported:\n%s\n' "$missed"
  [[ -n "$extra" ]] && printf 'reported but not planted:\n%s\n' "$extra"
  echo "--- check output"
  echo "$output"
  exit 1
fi
echo "every planted fault reported, nothing else ($(wc -l <<<"$expected") lines)"

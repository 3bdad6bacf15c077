#!/usr/bin/env bash
# check_selftest.sh: runs a source check on planted sources and wants it to fail on exactly the
# lines marked "// expect: reported", and on nothing in the folders it is told to skip.
#
#   check_selftest.sh <check script> <fixture root> [<skipped folder>...]
set -uo pipefail

check=${1:?usage: check_selftest.sh <check script> <fixture root> [skipped folder...]}
root=${2:?usage: check_selftest.sh <check script> <fixture root> [skipped folder...]}
shift 2

output=$(bash "$check" "$root" "$@")
status=$?
if ((status == 0)); then
  echo "the check passed planted faults:"
  echo "$output"
  exit 1
fi

expected=$(grep -rn --include='*.cpp' --include='*.h' '// expect: reported' "$root" | cut -d: -f1,2 | sort)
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

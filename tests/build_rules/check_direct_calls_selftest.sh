#!/usr/bin/env bash
# check_direct_calls_selftest.sh: runs the direct-call check on planted sources and wants it to
# fail on exactly the lines marked "// expect: reported", and on nothing in the skipped folder.
#
#   check_direct_calls_selftest.sh <check script> <fixture root>
set -uo pipefail

check=${1:?usage: check_direct_calls_selftest.sh <check script> <fixture root>}
root=${2:?usage: check_direct_calls_selftest.sh <check script> <fixture root>}

output=$(bash "$check" "$root" ui/qt)
status=$?
if ((status == 0)); then
  echo "the check passed planted direct calls:"
  echo "$output"
  exit 1
fi

expected=$(grep -rn --include='*.cpp' '// expect: reported' "$root" | grep -v "^$root/ui/qt/" | cut -d: -f1,2 | sort)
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
echo "every planted call reported, nothing else ($(wc -l <<<"$expected") lines)"

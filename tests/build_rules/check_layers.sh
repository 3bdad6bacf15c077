#!/usr/bin/env bash
# check_layers.sh: fails, naming file and line, where a folder of src/ includes a folder above it.
#
#   check_layers.sh <source root>
#
# The folders from the bottom up. A folder may include itself and those before it; the headless
# half of a window folder (<folder>/headless, and upload/soap) includes only plain C++: the folders
# up to ui/forms and the headless halves of its own and earlier windows. An include of a path that names no folder
# here (a system or generated header) is not looked at.
set -euo pipefail

root=${1:?usage: check_layers.sh <source root>}
order="core tracefiles panels processing model tools ui/core ui/forms ui/qt
charts alleles printing clustering editors compare upload shell"

mapfile -d '' files < <(find "$root" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if ((${#files[@]} == 0)); then
  echo "no sources under $root"
  exit 0
fi

awk -v root="$root/" -v order="$order" '
BEGIN {
  n = split(order, names)
  for (i = 1; i <= n; i++) rank[names[i]] = i
  plainTop = rank["ui/forms"]
}
# The layer a path below the root belongs to: "ui/<name>" or its first folder.
function layer(path,   parts, k) {
  k = split(path, parts, "/")
  if (k < 2) return ""
  if (parts[1] == "ui") return (k >= 3) ? "ui/" parts[2] : ""
  return parts[1]
}
# Plain C++ inside a window folder: its headless half, and the service glue of upload (upload/soap).
function headless(path,   parts) {
  split(path, parts, "/")
  return parts[2] == "headless" || (parts[1] == "upload" && parts[2] == "soap")
}
FNR == 1 {
  own = substr(FILENAME, length(root) + 1)
  from = layer(own); fromHeadless = headless(own)
}
match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]+"/) {
  target = $0
  sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
  to = layer(target)
  if (!(from in rank) || !(to in rank)) next
  if (to == from) {
    if (fromHeadless && !headless(target)) {
      printf "%s:%d: %s/headless includes %s, a window\n", FILENAME, FNR, from, target
      found++
    }
    next
  }
  if (rank[to] > rank[from]) {
    printf "%s:%d: %s includes %s, a layer above it\n", FILENAME, FNR, from, target
    found++
  } else if (fromHeadless && rank[to] > plainTop && !headless(target)) {
    printf "%s:%d: %s/headless includes %s, a window\n", FILENAME, FNR, from, target
    found++
  }
}
END { exit found > 0 }
' "${files[@]}"

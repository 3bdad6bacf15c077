#!/usr/bin/env bash
# check_layers.sh: fails, naming file and line, where a folder of src/ includes a folder above it,
# and where a source stands in no folder of the order below.
#
#   check_layers.sh <source root> [-I <include folder>]...
#
# The folders from the bottom up. A folder may include itself and those before it; the headless
# half of a window folder (<folder>/headless, and upload/soap) includes only plain C++: the folders
# up to ui/forms and the headless halves of its own and earlier windows.
#
# Every C and C++ source and header is read, whatever its suffix. An include goes where the
# compiler takes it: a quoted one first beside the including file, then, like an angle one, the
# root and each -I folder (the other include paths the build adds inside the root), the first
# that holds the file. One that finds no file is taken by its path: beside the file when it
# starts with ./ or ../, else from the root when it names a folder here; any other path (a system
# or generated header) is not looked at.
set -euo pipefail

usage="usage: check_layers.sh <source root> [-I <include folder>]..."
root=${1:?$usage}
root=${root%/}
shift
[[ -d "$root" ]] || { echo "no folder $root"; exit 2; }
absRoot=$(cd "$root" && pwd)
includes=""
while (($#)); do
  [[ "$1" == -I && $# -ge 2 ]] || { echo "$usage"; exit 2; }
  folder=${2%/}
  # A folder outside the root holds nothing the check reads.
  [[ "$folder" == /* ]] && { [[ "$folder" == "$absRoot"/* ]] || { shift 2; continue; }; folder=${folder#"$absRoot"/}; }
  includes+="$folder"$'\n'
  shift 2
done

order="core tracefiles panels processing model tools ui/core ui/forms ui/qt
charts alleles printing clustering editors compare upload shell"
# The suffixes of C and C++ sources, headers, inline parts and modules, in any case.
sources='\.(c|cc|cp|cpp|cxx|c\+\+|h|hh|hp|hpp|hxx|h\+\+|tcc|tpp|txx|ipp|inl|inc|ixx|cppm|ccm|cxxm|c\+\+m|mpp)$'

mapfile -d '' all < <(find "$root" -type f -print0 | sort -z)
list=""
read=()
for file in "${all[@]}"; do
  relative=${file#"$root"/}
  if [[ "${relative,,}" =~ $sources ]]; then
    list+="1 $relative"$'\n'
    read+=("$file")
  else
    list+="0 $relative"$'\n'
  fi
done
if ((${#read[@]} == 0)); then
  echo "no sources under $root"
  exit 0
fi

awk -v root="$root" -v absRoot="$absRoot" -v order="$order" -v includes="$includes" '
BEGIN {
  n = split(order, names)
  for (i = 1; i <= n; i++) rank[names[i]] = i
  plainTop = rank["ui/forms"]
  paths = split(includes, includePath, "\n") - 1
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
# Where a source in no layer stands, and what to do about it.
function unplaced(path,   parts, k) {
  k = split(path, parts, "/")
  if (k < 2) return "a source directly in " root ": place it in a layer folder"
  return ((parts[1] == "ui" && k >= 3) ? "ui/" parts[2] : parts[1]) "/ is a folder of no layer: place the source " \
    "in a layer folder, or add the folder to the order in check_layers.sh and the README"
}
function folderOf(path) {
  return (path ~ /\//) ? substr(path, 1, match(path, /\/[^\/]*$/) - 1) : ""
}
# The path below the root that from (a folder below it, "" for the root itself) and path name,
# "" when it lies outside the root; "." and ".." taken as the compiler takes them.
function below(from, path,   whole, parts, k, i, kept, out, result) {
  whole = (path ~ /^\//) ? path : absRoot "/" from "/" path
  k = split(whole, parts, "/")
  kept = 0
  for (i = 1; i <= k; i++) {
    if (parts[i] == "" || parts[i] == ".") continue
    if (parts[i] == "..") { if (kept > 0) kept--; continue }
    out[++kept] = parts[i]
  }
  result = ""
  for (i = 1; i <= kept; i++) result = result "/" out[i]
  if (index(result, absRoot "/") != 1) return ""
  return substr(result, length(absRoot) + 2)
}
# The file of the root that an include of path from file own reaches, "" for none.
function resolve(own, path, quoted,   at, i) {
  if (quoted && (at = below(folderOf(own), path)) != "" && (at in exists)) return at
  if ((at = below("", path)) != "" && (at in exists)) return at
  for (i = 1; i <= paths; i++)
    if ((at = below(includePath[i], path)) != "" && (at in exists)) return at
  if (quoted && path ~ /^\.\.?\//) return below(folderOf(own), path)
  at = below("", path)
  return (layer(at) in rank) ? at : ""
}
# The line without its comments (a block comment may run over lines), literals and the
# include name kept whole.
function code(line,   out, i, n, c, j, q) {
  out = ""; i = 1; n = length(line)
  while (i <= n) {
    if (inBlock) {
      j = index(substr(line, i), "*/")
      if (j == 0) return out
      i += j + 1; inBlock = 0; out = out " "; continue
    }
    c = substr(line, i, 1)
    if (substr(line, i, 2) == "/*") { inBlock = 1; i += 2; continue }
    if (substr(line, i, 2) == "//") break
    q = (c == "<" && out ~ /^[ \t]*(#|%:)[ \t]*(include|include_next|import)[ \t]*$/) ? ">" : ""
    if (c == "\"" || c == "\047") q = c
    if (q != "") {
      j = i + 1
      while (j <= n && substr(line, j, 1) != q) j += (q != ">" && substr(line, j, 1) == "\\") ? 2 : 1
      out = out substr(line, i, j - i + 1); i = j + 1; continue
    }
    out = out c; i++
  }
  return out
}
function report(text) {
  printf "%s/%s:%d: %s\n", root, own, FNR, text
  found++
}
# The list of every file below the root, each marked 1 when it is a source.
FILENAME == ARGV[1] {
  file = substr($0, 3)
  exists[file] = 1
  if (substr($0, 1, 1) == "1" && !(layer(file) in rank)) {
    printf "%s/%s:1: %s\n", root, file, unplaced(file)
    found++
  }
  next
}
FNR == 1 {
  own = substr(FILENAME, length(root) + 2)
  from = layer(own); fromHeadless = headless(own)
  inBlock = 0; pending = ""
}
# A backslash at the end of a line joins the next one to it.
/\\$/ { pending = pending substr($0, 1, length($0) - 1); next }
{
  line = code(pending $0); pending = ""
  if (!match(line, /^[ \t]*(#|%:)[ \t]*(include|include_next|import)[ \t]*["<]/)) next
  quoted = substr(line, RSTART + RLENGTH - 1, 1) == "\""
  name = substr(line, RSTART + RLENGTH)
  name = substr(name, 1, index(name, quoted ? "\"" : ">") - 1)
  if (!(from in rank) || (target = resolve(own, name, quoted)) == "") next
  to = layer(target)
  if (!(to in rank)) next
  shown = (target == name) ? target : name " (" target ")"
  if (to == from) {
    if (fromHeadless && !headless(target)) report(from "/headless includes " shown ", a window")
    next
  }
  if (rank[to] > rank[from]) report(from " includes " shown ", a layer above it")
  else if (fromHeadless && rank[to] > plainTop && !headless(target)) report(from "/headless includes " shown ", a window")
}
END { exit found > 0 }
' <(printf '%s' "$list") "${read[@]}"

#!/usr/bin/env bash
# check_direct_calls.sh: fails, naming file and line, where GUI code calls the desktop directly
# (message boxes, file choosers, the clipboard, the wall clock, the print dialog, modal exec,
# event pumping) instead of going through the ui services.
#
#   check_direct_calls.sh <source root> [<folder under the root to skip>...]
#
# Comments and string literals are not looked at. The application's own event loop
# (QApplication::exec(), app.exec()) and calls with arguments (a popup menu's exec(pos)) pass.
set -euo pipefail

root=${1:?usage: check_direct_calls.sh <source root> [skipped folder...]}
shift
prune=()
for skip in "$@"; do
  prune+=(-path "$root/$skip" -prune -o)
done

mapfile -d '' files < <(find "$root" "${prune[@]}" -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.cxx' \) -print0 | sort -z)
if ((${#files[@]} == 0)); then
  echo "no sources under $root"
  exit 0
fi

awk '
function report(what) {
  printf "%s:%d: %s outside src/ui/qt: use the ui services\n", FILENAME, FNR, what
  found++
}
FNR == 1 { inblock = 0 }
{
  # The code of the line with comments and the contents of literals taken out.
  line = $0; code = ""; i = 1; n = length(line)
  while (i <= n) {
    if (inblock) {
      j = index(substr(line, i), "*/")
      if (j == 0) { i = n + 1; break }
      i += j + 1; inblock = 0; continue
    }
    two = substr(line, i, 2); c = substr(line, i, 1)
    if (two == "/*") { inblock = 1; i += 2; continue }
    if (two == "//") break
    if (c == "\"" || c == "\047") {
      q = c; i++
      while (i <= n) {
        c2 = substr(line, i, 1)
        if (c2 == "\\") { i += 2; continue }
        if (c2 == q) break
        i++
      }
      code = code q q; i++; continue
    }
    code = code c; i++
  }
  if (code ~ /(^|[^A-Za-z0-9_])QMessageBox([^A-Za-z0-9_]|$)/) report("QMessageBox")
  if (code ~ /(^|[^A-Za-z0-9_])QFileDialog([^A-Za-z0-9_]|$)/) report("QFileDialog")
  if (code ~ /(^|[^A-Za-z0-9_])QClipboard([^A-Za-z0-9_]|$)/ ||
      code ~ /(QGuiApplication|QApplication|qApp|qGuiApp)[ \t]*(::|->)[ \t]*clipboard[ \t]*\(/) report("the clipboard")
  if (code ~ /QDateTime[ \t]*::[ \t]*currentDateTime/) report("QDateTime::currentDateTime")
  if (code ~ /(^|[^A-Za-z0-9_])QPrintDialog([^A-Za-z0-9_]|$)/) report("QPrintDialog")
  if (code ~ /processEvents/) report("processEvents")
  rest = code
  gsub(/Q(Core|Gui)?Application[ \t]*::[ \t]*exec[ \t]*\([ \t]*\)/, "", rest)
  gsub(/(^|[^A-Za-z0-9_])(app|application)[ \t]*\.[ \t]*exec[ \t]*\([ \t]*\)/, "", rest)
  if (rest ~ /(\.|->|::)[ \t]*exec[ \t]*\([ \t]*\)/) report("a modal exec()")
}
END {
  if (found) { printf "%d direct call(s) of the desktop\n", found; exit 1 }
}
' "${files[@]}"
echo "no direct calls under $root"

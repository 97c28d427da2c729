#!/usr/bin/env bash
# pdflatex compiles the LaTeX form of every example: the whole document (--document) and the
# fragment inside a document of its own, and the rate law of every rate-law example; a mechanism of more terms than the form holds is
# refused with exit status 1 and says why (random_ter_binding is, with its 5632 terms).
# Usage: latex_forms_test.sh LORIMEL_CLI EXAMPLES_DIR
set -uo pipefail
cli=$1
examples=$2
command -v pdflatex >/dev/null || { echo "pdflatex is missing: scripts/install-deps.sh installs it" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
compile() { # FILE.tex: compiles it in its folder, quietly
  (cd "$(dirname "$1")" && pdflatex -interaction=nonstopmode -halt-on-error "$(basename "$1")" >log.txt 2>&1)
}
for example in "$examples"/*.txt; do
  name=$(basename "$example" .txt)
  mkdir -p "$work/$name"
  "$cli" --format latex --document -o "$work/$name/document.tex" "$example" 2>"$work/$name/err"
  status=$?
  if [ "$status" -eq 1 ] && grep -q "holds at most 1000 terms" "$work/$name/err"; then
    echo "NOTE $name: more terms than the LaTeX form holds"
    continue
  fi
  if [ "$status" -ne 0 ] || ! compile "$work/$name/document.tex"; then
    echo "FAIL $name: the document does not compile"; cat "$work/$name/log.txt" 2>/dev/null | tail -20
    failed=$((failed + 1))
    continue
  fi
  "$cli" --format latex -o "$work/$name/fragment.tex" "$example"
  printf '%s\n' '\documentclass{article}' '\usepackage{amsmath}' '\begin{document}' \
    '\input{fragment}' '\end{document}' >"$work/$name/wrapper.tex"
  if grep -q documentclass "$work/$name/fragment.tex" || ! compile "$work/$name/wrapper.tex"; then
    echo "FAIL $name: the fragment does not compile inside a document"
    failed=$((failed + 1))
  fi
done
# The rate law of the first line's step of every rate-law example, as a document.
for example in "$examples"/rate_laws/*.txt; do
  name=rate-$(basename "$example" .txt)
  [ "$(head -c1 "$example")" = "#" ] && continue # not a mechanism file
  mkdir -p "$work/$name"
  step=$(awk 'NR == 1 { print $1 ":" $2 }' "$example")
  if ! "$cli" --rate-law "$step" --format latex --document "$example" >"$work/$name/document.tex" ||
    ! compile "$work/$name/document.tex"; then
    echo "FAIL $name: the rate law's document does not compile"
    failed=$((failed + 1))
  fi
done
# Every pair of 7 states joined: 16807 terms per numerator.
large=$work/complete7.txt
awk 'BEGIN { for (a = 1; a <= 7; a++) for (b = 1; b <= 7; b++) if (a != b) print a, b, "k" ++line }' >"$large"
"$cli" --format latex "$large" >"$work/large.tex" 2>"$work/large.err"
status=$?
if [ "$status" -ne 1 ] || [ -s "$work/large.tex" ] || ! grep -q "holds at most 1000 terms" "$work/large.err"; then
  echo "FAIL the LaTeX form of a large mechanism: status $status, $(cat "$work/large.err")"
  failed=$((failed + 1))
fi
echo "latex forms: $failed failures"
[ "$failed" -eq 0 ]

#!/usr/bin/env bash
# Line numbers past 2^31: a form and a source whose findings lie behind 2,147,483,650 empty
# lines (2 GB each, written one after the other, removed at exit). Each finding must name its
# line as a positive number; time and peak memory are shown beside it.
# Usage: bench/many_lines.sh [path to quillmark]   (default: build/quillmark)
set -euo pipefail
cd "$(dirname "$0")/.."
exe=$(realpath "${1:-build/quillmark}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
empty_lines=2147483650

run() {  # name, then the arguments of quillmark
  local name=$1; shift
  local start end status=0
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$work/rss" "$exe" "$@" >"$work/out" 2>"$work/err" || status=$?
  end=$(date +%s%N)
  printf '%-28s status %d, %6d ms, peak %8d KB\n' "$name" "$status" \
    $(( (end - start) / 1000000 )) "$(tail -n 1 "$work/rss")"
  grep -v '^Files:' "$work/out" || true
}

mkdir "$work/form"
{
  printf 'object F: TForm\n'
  head -c "$empty_lines" /dev/zero | tr '\0' '\n'
  printf '  object E: TEdit\n  end\n  object E: TEdit\n  end\nend\n'
} >"$work/form/F.dfm"
run "form, TabOrder" --check "$work/form" --tab
rm -r "$work/form"

mkdir "$work/source"
{
  head -c "$empty_lines" /dev/zero | tr '\0' '\n'
  printf '// qzxw\n'
} >"$work/source/a.cpp"
run "source, spelling" --check "$work/source" --spell

#!/usr/bin/env bash
# What a run costs before any work: `--check` on an empty folder against /bin/true, and, for
# comparison, on a folder holding one source file (which loads the dictionary).
#
# Usage: bench/startup.sh [path/to/quillmark]
#   RUNS   timed runs of each command after three warm-up runs (default 20)
# hyperfine is installed with apt-get when missing.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
quillmark=${1:-$repo/build/quillmark}
runs=${RUNS:-20}

[[ -x $quillmark ]] || { echo "startup: no executable at $quillmark" >&2; exit 2; }
command -v hyperfine >/dev/null || apt-get install -y hyperfine >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/empty" "$work/one"
echo '// One comment to spell.' >"$work/one/a.cpp"

hyperfine -N -i --warmup 3 --runs "$runs" --export-json "$work/times.json" /bin/true \
    "$quillmark --check $work/empty" "$quillmark --check $work/one" >/dev/null
python3 - "$work/times.json" <<'PY'
import json, statistics, sys
results = json.load(open(sys.argv[1]))["results"]
true, empty, one = (statistics.median(r["times"]) * 1000 for r in results)
print(f"/bin/true: {true:.1f} ms; --check empty folder: {empty:.1f} ms ({empty / true:.1f}x); "
      f"--check one source (dictionary loaded): {one:.1f} ms (medians)")
PY

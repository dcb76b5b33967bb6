#!/usr/bin/env bash
# Collection speed: a tree of 20,000 files in 2,000 folders, collected and counted by
# `quillmark --check TREE --tab --spell` (no check runs) against `find TREE -type f | wc -l`.
# Usage: bench/collect_tree.sh [path to quillmark]   (default: build/quillmark)
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/quillmark}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

python3 - "$tree" <<'PY'
import os, sys
root = sys.argv[1]
exts = ["cpp", "h", "dfm", "hpp", "txt"]
for d in range(2000):
    folder = os.path.join(root, "mod%02d" % (d // 100), "unit%04d" % d)
    os.makedirs(folder, exist_ok=True)
    for f in range(10):
        open(os.path.join(folder, "file%d.%s" % (f, exts[f % len(exts)])), "w").close()
PY

now() { date +%s%N; }
sync
# Warm the file system cache once for both, then time one run each.
find "$tree" -type f | wc -l >/dev/null
t0=$(now); count=$(find "$tree" -type f | wc -l); t1=$(now)
summary=$("$exe" --check "$tree" --tab --spell | tail -n 1); t2=$(now)

find_ms=$(( (t1 - t0) / 1000000 ))
qm_ms=$(( (t2 - t1) / 1000000 ))
echo "find:      ${find_ms} ms ($count files)"
echo "quillmark: ${qm_ms} ms ($summary)"
python3 -c "print('ratio quillmark/find: %.2f (target: at most 3)' % ($qm_ms / max($find_ms, 1)))"

#!/usr/bin/env bash
# Large hostile inputs end to end: each must finish with findings or a clear message, and the
# peak memory must follow the largest single file, not the number of files.
# Usage: bench/hostile_trees.sh [path to quillmark]   (default: build/quillmark)
set -euo pipefail
cd "$(dirname "$0")/.."
exe=$(realpath "${1:-build/quillmark}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # name, then the arguments of quillmark
  local name=$1; shift
  local start end status=0
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$work/rss" "$exe" "$@" >"$work/out" 2>"$work/err" || status=$?
  end=$(date +%s%N)
  printf '%-34s status %d, %6d ms, peak %6d KB: %s\n' "$name" "$status" \
    $(( (end - start) / 1000000 )) "$(tail -n 1 "$work/rss")" "$(tail -n 1 "$work/out")"
}

# As run, for a folder that holds one large file: also the peak as a multiple of that file.
run_file() {  # name, the file, then the arguments of quillmark
  local name=$1 size
  size=$(stat -c %s "$2")
  shift 2
  run "$name" "$@"
  awk -v peak="$(tail -n 1 "$work/rss")" -v size="$size" \
    'BEGIN { printf "%-34s file %d KB, peak %.1f times the file\n", "", size / 1024, peak * 1024 / size }'
}

python3 - "$work" <<'PY'
import os, sys
root = sys.argv[1]
# 100,000 empty source files in 100 folders.
for d in range(100):
    folder = os.path.join(root, "empty", "d%03d" % d)
    os.makedirs(folder)
    for f in range(1000):
        open(os.path.join(folder, "f%04d.cpp" % f), "w").close()
# A project listing 100,000 entries, half of them missing.
os.makedirs(os.path.join(root, "proj"))
for i in range(50000):
    open(os.path.join(root, "proj", "u%05d.cpp" % i), "w").close()
with open(os.path.join(root, "proj", "Big.cbproj"), "w") as f:
    f.write("<Project><ItemGroup>\n")
    for i in range(100000):
        f.write('<CppCompile Include="u%05d.cpp"/>\n' % i)
    f.write("</ItemGroup></Project>\n")
# One form of about 200 MB, and a folder of 20 small forms of the same shape.
def form(controls):
    parts = ["object Big: TForm\n"]
    for i in range(controls):
        parts.append("  object Edit%d: TEdit\n    Left = %d\n    Top = %d\n    TabOrder = %d\n"
                     "    Hint = 'A hint that explains the field in a few words'\n  end\n"
                     % (i, (i % 7) * 40, i * 3, i))
    parts.append("end\n")
    return "".join(parts)
os.makedirs(os.path.join(root, "huge"))
chunk = form(1000)
with open(os.path.join(root, "huge", "Huge.dfm"), "w") as f:
    f.write("object Big: TForm\n")
    body = chunk[len("object Big: TForm\n"):-len("end\n")]
    for _ in range(200 * 1024 * 1024 // len(body)):
        f.write(body)
    f.write("end\n")
os.makedirs(os.path.join(root, "small"))
for i in range(20):
    with open(os.path.join(root, "small", "F%02d.dfm" % i), "w") as f:
        f.write(chunk)
PY

run "100,000 empty files (both checks)" --check "$work/empty"
run "project with 100,000 entries" --check "$work/proj/Big.cbproj" --tab
run_file "one form of 200 MB (TabOrder)" "$work/huge/Huge.dfm" --check "$work/huge" --tab
run "20 small forms (TabOrder)" --check "$work/small" --tab

# Files x ignored paths: a copy of the program whose settings file ignores N folders that hold
# none of the 100,000 files, so every file is tested against every entry.
mkdir "$work/bin"
cp "$exe" "$work/bin/quillmark"
cp -r "$(dirname "$exe")/dict" "$work/bin/dict"
for n in 2000 20000; do
  python3 - "$work/bin/quillmark.cfg" "$n" <<'PY'
import json, sys
paths = ["/nowhere/folder%05d/" % i for i in range(int(sys.argv[2]))]
json.dump({"general": {"ignoredPaths": paths}}, open(sys.argv[1], "w"))
PY
  exe=$work/bin/quillmark run "100,000 files, $n ignored paths" --check "$work/empty" --tab
done

# Inputs whose cost once grew with the square of their size, each at two sizes: the time of the
# larger should be about four times that of the smaller at most (linear: twice).
python3 - "$work" <<'PY'
import os, random, string, sys
root = sys.argv[1]
def write(name, text):
    folder = os.path.join(root, "grow", os.path.dirname(name))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(root, "grow", name), "w", encoding="utf-8") as f:
        f.write(text)
for size in (400_000, 1_600_000):
    write("amp%d/P.cbproj" % size, '<a Include="' + "&" * size + '.cpp"/>')
for size in (512 * 1024, 2 * 1024 * 1024):
    write("fmt%d/a.cpp" % size, 'const char* s = "%' + "0" * size + '";\n')
for size in (800_000, 3_200_000):
    write("apo%d/a.cpp" % size, "// " + "ab\u2019" * (size // 3) + "\n")
random.seed(1)
for size in (20_000, 80_000):
    letters = "".join(random.choice(string.ascii_lowercase) for _ in range(size))
    write("long%d/a.cpp" % size, "// the " + letters + " here\n")
PY
for size in 400000 1600000; do run "XML references, $size chars" --check "$work/grow/amp$size/P.cbproj"; done
for size in 524288 2097152; do run "format literal, $size chars" --check "$work/grow/fmt$size" --spell; done
for size in 800000 3200000; do run "apostrophe word, $size chars" --check "$work/grow/apo$size" --spell; done
for size in 20000 80000; do run "unknown word of $size letters" --check "$work/grow/long$size" --spell; done

# Peak memory that once grew far faster than the input, each at two sizes: a form with one huge
# run of properties (target: at most 4 times the file), a source with a finding on every line
# in a folder 3,800 characters deep (at most 4 times the file plus a bounded amount for each
# finding, the path held once), and a source in Windows-1252 that must be converted (at most 3
# times the file).
python3 - "$work" <<'PY'
import os, sys
root = sys.argv[1]
for mb in (10, 40):
    os.makedirs(os.path.join(root, "props%d" % mb))
    with open(os.path.join(root, "props%d" % mb, "Z.dfm"), "w") as f:
        f.write("object A: TForm\n  " + "z=1" * (mb * 1024 * 1024 // 3) + "\nend\n")
deep = os.path.join(root, "deep")
for i in range(15):
    deep = os.path.join(deep, "d%02d" % i + "x" * 247)
for kb in (512, 2048):
    os.makedirs(os.path.join(deep, "s%d" % kb))
    with open(os.path.join(deep, "s%d" % kb, "a.cpp"), "w") as f:
        # A typo one slip from a word the file writes: reported on every line, however often
        # it repeats.
        f.write("// receive\n" + "//recieve\n" * (kb * 1024 // 10))
    os.symlink(os.path.join(deep, "s%d" % kb), os.path.join(root, "deep%d" % kb))
line = "// Copyright \xa9 the authors of this program\n".encode("latin-1")
for mb in (16, 64):
    os.makedirs(os.path.join(root, "cp%d" % mb))
    with open(os.path.join(root, "cp%d" % mb, "a.cpp"), "wb") as f:
        f.write(line * (mb * 1024 * 1024 // len(line)))
PY
for mb in 10 40; do
  run_file "form of 'z=1' runs, $mb MB" "$work/props$mb/Z.dfm" --check "$work/props$mb" --tab
done
for kb in 512 2048; do
  # The real path, so that the findings name the deep one.
  dir=$(realpath "$work/deep$kb")
  run_file "finding per line, $kb KB, deep path" "$dir/a.cpp" --check "$dir" --spell
done
for mb in 16 64; do
  run_file "Windows-1252 source, $mb MB" "$work/cp$mb/a.cpp" --check "$work/cp$mb" --spell
done

# Findings x ignored words: N ignored words, none of them among the N / 10 unknown words of a
# source, so every finding is looked up among them (linear: the larger takes four times as long).
for n in 100000 400000; do
  python3 - "$work" "$n" <<'PY'
import json, os, string, sys
root, n = sys.argv[1], int(sys.argv[2])
def word(prefix, i):
    letters = ""
    for _ in range(5):
        i, r = divmod(i, 26)
        letters += string.ascii_lowercase[r]
    return prefix + letters
json.dump({"spelling": {"ignoreWords": [word("qi", i) for i in range(n)]}},
          open(os.path.join(root, "bin", "quillmark.cfg"), "w"))
os.makedirs(os.path.join(root, "unknown%d" % n))
with open(os.path.join(root, "unknown%d" % n, "a.cpp"), "w") as f:
    for i in range(n // 10):
        f.write("// %s\n" % word("qu", i))
PY
  exe=$work/bin/quillmark run "$n ignored words, $((n / 10)) findings" --check "$work/unknown$n" --spell
done

#!/usr/bin/env bash
# Large hostile inputs end to end: each must finish with findings or a clear message, and the
# peak memory must follow the largest single file, not the number of files.
# Usage: bench/hostile_trees.sh [path to quillmark] [--settings-and-forms]
#        (default: build/quillmark; the option runs only the cases of settings files, inherited
#        forms, frames, ignored properties and long words at the end)
set -euo pipefail
cd "$(dirname "$0")/.."
exe=$(realpath "${1:-build/quillmark}")
only=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # name, then the arguments of quillmark
  local name=$1; shift
  local start end status=0
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$work/rss" "$exe" "$@" >"$work/out" 2>"$work/err" || status=$?
  end=$(date +%s%N)
  last_ms=$(( (end - start) / 1000000 ))
  last_kb=$(tail -n 1 "$work/rss")
  printf '%-34s status %d, %6d ms, peak %6d KB: %s\n' "$name" "$status" \
    "$last_ms" "$last_kb" "$(tail -n 1 "$work/out")"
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

# Inputs of the settings files and of inherited forms and frames, each at two sizes 4x apart:
# the time of the larger against the smaller (target: at most 5x), and memory against the input
# above that of a one-line run (target: at most 4x the input).
settings_and_forms() {
  mkdir -p "$work/sf/bin"
  cp "$exe" "$work/sf/bin/quillmark"
  cp -r "$(dirname "$exe")/dict" "$work/sf/bin/dict"
  echo '{}' >"$work/sf/bin/quillmark.cfg"
  local sfexe=$work/sf/bin/quillmark
  python3 - "$work/sf" <<'PY'
import json, os, sys
root = sys.argv[1]
def write(name, text):
    path = os.path.join(root, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
for n in (20000, 80000):
    # A project settings file of n keys no setting has, in a section and at its root.
    keys = {"k%06d" % i: i for i in range(n // 2)}
    settings = dict(("r%06d" % i, i) for i in range(n // 2))
    settings["spelling"] = keys
    write("keys%d/.quillmark.json" % n, json.dumps(settings))
    write("keys%d/a.cpp" % n, "int x;\n")
for n in (1000, 4000):
    # n inherited forms in one folder, each with the unit that names its ancestor.
    write("inh%d/Base.dfm" % n, "object frmBase: TfrmBase\n  object A: TEdit\n    TabOrder = 0\n  end\nend\n")
    for i in range(n):
        write("inh%d/F%05d.dfm" % (n, i), "inherited frm%d: TfrmF%d\n  object B%d: TEdit\n    TabOrder = 1\n  end\nend\n" % (i, i, i))
        write("inh%d/F%05d.h" % (n, i), "class TfrmF%d : public TfrmBase {};\n" % i)
for n in (2000, 8000):
    # n forms of one frame class, each holding that frame: every frame looks among n forms.
    for i in range(n):
        write("fra%d/F%05d.dfm" % (n, i), "object Frame%d: TFrame1\n  inline Inner: TFrame1\n  end\nend\n" % i)
for n in (5000, 20000):
    # n ignored property patterns (exact and with stars), none of them matching, and n form texts
    # with a misspelling each, so that every text is looked up and spelled.
    patterns = ["frmOther.lbl%d.Caption" % i for i in range(n // 2)] + ["*.lbl%dx" % i for i in range(n // 2)]
    write("props%d/quillmark.cfg" % n, json.dumps({"spelling": {"ignoreProperties": patterns}}))
    body = "".join("  object lbl%d: TLabel\n    Caption = 'the fille'\n  end\n" % i for i in range(n))
    write("props%d/forms/F.dfm" % n, "object frmMain: TForm\n" + body + "end\n")
for mb in (3, 12):
    # One unknown word as long as the file, and a file of distinct unknown words.
    # Consonants in no repeating order: a run of one letter is taken for no word.
    state, word = 1, []
    for _ in range(mb * 1024 * 1024):
        state = (state * 1103515245 + 12345) % 2**32
        word.append("bcdfghjklmnpqrstvwxz"[(state >> 16) % 20])
    write("word%d/a.cpp" % mb, "// " + "".join(word) + "\n")
    letters = "abcdefghijklmnopqrstuvwxyz"
    words = []
    size = 0
    i = 0
    while size < mb * 1024 * 1024 // 4:
        w, k = "qz", i
        for _ in range(5):
            k, r = divmod(k, 26)
            w += letters[r]
        words.append(w)
        size += len(w) + 1
        i += 1
    write("words%d/a.cpp" % mb, "// " + " ".join(words) + "\n")
write("one/a.cpp", "// qzqzqz\n")
PY
  pair() {  # label, small ms, large ms
    local ratio
    ratio=$(awk -v a="$3" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }')
    printf '%-34s %d ms -> %d ms: %sx for 4x the input (target at most 5x): %s\n' "$1" "$2" "$3" \
      "$ratio" "$(awk -v r="$ratio" 'BEGIN { print r <= 5 ? "PASS" : "FAIL" }')"
  }
  local small
  run "settings of 20,000 keys" --check "$work/sf/keys20000" --tab; small=$last_ms
  run "settings of 80,000 keys" --check "$work/sf/keys80000" --tab
  pair "settings keys" "$small" "$last_ms"
  run "1,000 inherited forms" --check "$work/sf/inh1000" --tab; small=$last_ms
  run "4,000 inherited forms" --check "$work/sf/inh4000" --tab
  pair "inherited forms, one folder" "$small" "$last_ms"
  run "2,000 forms of one frame class" --check "$work/sf/fra2000" --tab; small=$last_ms
  run "8,000 forms of one frame class" --check "$work/sf/fra8000" --tab
  pair "frames of one class" "$small" "$last_ms"
  cp "$work/sf/props5000/quillmark.cfg" "$work/sf/bin/quillmark.cfg"
  exe=$sfexe run "5,000 patterns x 5,000 texts" --check "$work/sf/props5000/forms" --spell
  small=$last_ms
  cp "$work/sf/props20000/quillmark.cfg" "$work/sf/bin/quillmark.cfg"
  exe=$sfexe run "20,000 patterns x 20,000 texts" --check "$work/sf/props20000/forms" --spell
  pair "ignored properties x form texts" "$small" "$last_ms"
  echo '{}' >"$work/sf/bin/quillmark.cfg"
  local base_kb
  exe=$sfexe run "one-line source (spelling)" --check "$work/sf/one" --spell; base_kb=$last_kb
  local kind mb
  for kind in word words; do
    for mb in 3 12; do
      exe=$sfexe run "$([[ $kind == word ]] && echo "one unknown word, $mb MB" ||
        echo "distinct unknown words, $((mb * 256)) KB")" --check "$work/sf/$kind$mb" --spell
      awk -v peak="$last_kb" -v base="$base_kb" -v size="$(stat -c %s "$work/sf/$kind$mb/a.cpp")" \
        'BEGIN { x = (peak - base) * 1024 / size
                 printf "%-34s peak %d KB above a one-line run %d KB: %.1fx the input (target at most 4x): %s\n",
                        "", peak - base, base, x, x <= 4 ? "PASS" : "FAIL" }'
    done
  done
}

if [[ $only == --settings-and-forms ]]; then
  settings_and_forms
  exit 0
fi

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

settings_and_forms

#!/usr/bin/env bash
# Compiling the shipped dictionaries (en_US, en_GB) into the program's word-form files with
# quillmark-dictc: the time of each compile (median wall, mean CPU), its peak memory, and the
# sizes of the .aff/.dic pair and of the compiled file. The tool and the dictionaries are taken
# from beside the program (quillmark-dictc, dict/LANG.aff, dict/LANG.dic); the compiled file is
# compared with the one the build ships (dict/LANG.qmwords). No targets are set for these figures
# yet: the ratios are reported for comparison between builds.
#
# Usage: bench/dictionary_compile.sh [path/to/quillmark] [--baseline path/to/other/quillmark]
#   RUNS        timed compiles of each dictionary after one warm-up compile (default 5)
#   LANGUAGES   the dictionaries to compile (default "en_US en_GB")
# hyperfine is installed with apt-get when missing. A program without quillmark-dictc beside it
# is reported as such and nothing is compiled for it.
set -euo pipefail
# shellcheck source=bench/lib.sh
source "$(dirname "$0")/lib.sh"
bench_args dictionary_compile "$@"
((${#rest[@]} == 0)) || bench_die "unknown argument: ${rest[0]}"
runs=${RUNS:-5}
read -r -a languages <<<"${LANGUAGES:-en_US en_GB}"
bench_need hyperfine
[[ -x /usr/bin/time ]] || bench_need /usr/bin/time time

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

kb() { awk -v b="$1" 'BEGIN { printf "%.0f KB", b / 1024 }'; }

declare -A compile_ms_of
echo "Compile time: median wall time of $runs runs and mean CPU time (user + system)"
while read -r label exe; do
    folder=$(dirname "$exe")
    dictc=$folder/quillmark-dictc
    echo "$label: $exe"
    total_ms=0 total_cpu=0 compiled=()
    if [[ ! -x $dictc ]]; then
        echo "  quillmark-dictc: MISSING: no executable at $dictc (not built yet?):" \
            "nothing compiled"
    fi
    for lang in "${languages[@]}"; do
        aff=$folder/dict/$lang.aff dic=$folder/dict/$lang.dic shipped=$folder/dict/$lang.qmwords
        if [[ ! -f $aff || ! -f $dic ]]; then
            echo "  $lang: no $lang.aff/$lang.dic in $folder/dict: not measured"
            continue
        fi
        aff_size=$(stat -c %s "$aff") dic_size=$(stat -c %s "$dic")
        printf '  %s: .aff %s, .dic %s' "$lang" "$(kb "$aff_size")" "$(kb "$dic_size")"
        if [[ -f $shipped ]]; then
            printf ', shipped .qmwords %s\n' "$(kb "$(stat -c %s "$shipped")")"
        else
            printf ', no shipped .qmwords\n'
        fi
        [[ -x $dictc ]] || continue

        out=$work/$label.$lang.qmwords
        status=0
        /usr/bin/time -f %M -o "$work/peak" "$dictc" "$aff" "$dic" "$out" >"$work/dictc.out" \
            2>"$work/dictc.err" || status=$?
        if ((status != 0)) || [[ ! -s $out ]]; then
            echo "    quillmark-dictc $lang.aff $lang.dic OUT: FAILED (exit status $status," \
                "$( [[ -s $out ]] && echo "output written" || echo "no output")): FAIL"
            sed -n '1,5s/^/      /p' "$work/dictc.err"
            continue
        fi
        peak_kb=$(tail -n 1 "$work/peak")
        bench_hyperfine "$work/$label.$lang.json" "$runs" 1 "$dictc $aff $dic $out"
        read -r compile_ms compile_cpu < <(bench_times "$work/$label.$lang.json")
        out_size=$(stat -c %s "$out")
        printf '    compile: %.1f ms wall, %.1f ms CPU, peak memory %.1f MB\n' "$compile_ms" \
            "$compile_cpu" "$(awk -v k="$peak_kb" 'BEGIN { print k / 1024 }')"
        echo "    compiled file: $(kb "$out_size"), $(bench_ratio "$out_size" \
            $((aff_size + dic_size)))x the .aff and .dic (no target)"
        echo "    compile speed: $(awk -v b=$((aff_size + dic_size)) -v ms="$compile_ms" \
            'BEGIN { printf "%.1f", (ms > 0) ? b / 1048576 / (ms / 1000) : 0 }') MB of .aff/.dic" \
            "a second (no target)"
        if [[ ! -f $shipped ]]; then
            echo "    against the shipped file: none shipped"
        elif cmp -s "$out" "$shipped"; then
            echo "    against the shipped file: byte-identical"
        else
            echo "    against the shipped file: differs" \
                "(the shipped file may be from another build)"
        fi
        compile_ms_of[$label.$lang]=$compile_ms
        total_ms=$(awk -v a="$total_ms" -v b="$compile_ms" 'BEGIN { print a + b }')
        total_cpu=$(awk -v a="$total_cpu" -v b="$compile_cpu" 'BEGIN { print a + b }')
        compiled+=("$lang")
    done
    if ((${#compiled[@]} > 1)); then
        printf '  %s: %.1f ms wall, %.1f ms CPU in all\n' "$(IFS=+; echo "${compiled[*]}")" \
            "$total_ms" "$total_cpu"
    fi
done < <(bench_programs)

if [[ -n $baseline ]]; then
    for lang in "${languages[@]}"; do
        if [[ -n ${compile_ms_of[baseline.$lang]:-} && -n ${compile_ms_of[program.$lang]:-} ]]; then
            echo "$lang compile, baseline / program: $(bench_ratio \
                "${compile_ms_of[baseline.$lang]}" "${compile_ms_of[program.$lang]}")x" \
                "(above 1: the program is faster)"
        fi
    done
fi

#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs
# each from its seed corpus for a bounded time. A crash, leak, out-of-memory or time-out fails
# the run and prints the reproducer.
# Usage: fuzz/run.sh [seconds per target, default 30] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_dfm fuzz_srcscan fuzz_spell fuzz_settings fuzz_project fuzz_readtext fuzz_settingsmerge fuzz_dictionary fuzz_baseline fuzz_projectsettings)

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_WERROR=ON -DQM_BUILD_UI=OFF \
  -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF -DQM_BUILD_FUZZ=ON -DQM_SANITIZE=address,undefined \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"

failed=0
passed=0
for t in "${targets[@]}"; do
  work=$(mktemp -d)
  cp -r "fuzz/corpus/${t#fuzz_}/." "$work/" 2>/dev/null || true
  # The form reader starts from the test fixtures and the example project's forms.
  [ "$t" != fuzz_dfm ] || cp tests/fixtures/dfm/*.dfm tests/fixtures/dfm/taborder/*.dfm examples/Sample/*.dfm \
    examples/Sample/*/*.dfm "$work/"
  # The source scanner reads a byte of options in front of the example project's sources.
  if [ "$t" = fuzz_srcscan ]; then
    for f in examples/Sample/*.cpp examples/Sample/*/*.h; do
      { printf '\007'; cat "$f"; } >"$work/$(basename "$f")"
    done
  fi
  artifacts=$(mktemp -d)
  echo "== $t: ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "build-fuzz/fuzz/$t" "$work" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts/" >"$artifacts/log" 2>&1; then
    failed=$((failed + 1))
    echo "!! $t failed"
    tail -n 60 "$artifacts/log"
    for f in "$artifacts"/crash-* "$artifacts"/leak-* "$artifacts"/oom-* "$artifacts"/timeout-*; do
      [ -e "$f" ] || continue
      echo "-- reproducer $f:"
      xxd "$f" | head -n 40
    done
  else
    passed=$((passed + 1))
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$artifacts/log" | tail -n 2 || true
  fi
  rm -rf "$work" "$artifacts"
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

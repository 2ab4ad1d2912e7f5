#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and
# fuzzes every target for SECONDS seconds each, then prints per target the executions, exec/s,
# crashes, timeouts, out-of-memory inputs, corpus size and wall time. Exits 1 when any target
# crashed (or ran out of time or memory on an input); the inputs are in
# build/fuzz/artifacts/<target>/.
#
#   scripts/fuzz.sh SECONDS [TARGET...]
#
# HORDE_FUZZ_JOBS (default 4): how many targets fuzz at once. HORDE_FUZZ_WORKERS (default 1):
# how many processes each target fuzzes with, so JOBS x WORKERS cores in all. The corpus that
# grows while fuzzing is in build/fuzz/corpus/<target>/, seeded from fuzz/corpus/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "usage: scripts/fuzz.sh SECONDS [TARGET...]" >&2
  exit 2
fi
shift
all_targets=(content recipe profile_binary profile_kv interface languages ads_config)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")
for t in "${targets[@]}"; do
  [[ " ${all_targets[*]} " == *" $t "* ]] || { echo "fuzz.sh: no target $t (${all_targets[*]})" >&2; exit 2; }
done
jobs=${HORDE_FUZZ_JOBS:-4}
workers=${HORDE_FUZZ_WORKERS:-1}
for n in "$jobs" "$workers"; do
  [[ "$n" =~ ^[1-9][0-9]*$ ]] || { echo "fuzz.sh: HORDE_FUZZ_JOBS and HORDE_FUZZ_WORKERS are counts from 1" >&2; exit 2; }
done

./scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 6

declare -A max_len=([content]=16384 [recipe]=4096 [profile_binary]=1024 [profile_kv]=4096
                   [interface]=16384 [languages]=8192 [ads_config]=4096)
declare -A dict=([content]=fuzz/dict/content.dict [recipe]=fuzz/dict/recipe.dict
                [interface]=fuzz/dict/content.dict [ads_config]=fuzz/dict/content.dict)

# Each target writes its scratch files in a temporary folder of its own; a memory-backed one
# keeps SQLite's flushes from setting the pace.
scratch_root=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_root=/dev/shm
scratch=$(mktemp -d "$scratch_root/horde-fuzz-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

out=build/fuzz
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_target() {
  local t=$1
  local corpus=$out/corpus/$t artifacts=$out/artifacts/$t
  mkdir -p "$corpus" "$artifacts" "$scratch/$t"
  local args=(-max_total_time="$seconds" -max_len="${max_len[$t]}" -timeout=10
              -rss_limit_mb=2048 -fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1
              -artifact_prefix="$artifacts/" -print_final_stats=1)
  [ -n "${dict[$t]:-}" ] && args+=(-dict="${dict[$t]}")
  local started=$SECONDS
  # New inputs go into the first folder; the seeds stay as they are.
  TMPDIR="$scratch/$t" "$out/fuzz/fuzz_$t" "${args[@]}" "$corpus" "fuzz/corpus/$t" \
    >"$out/fuzz-$t.log" 2>&1 || true
  echo $((SECONDS - started)) >"$out/fuzz-$t.seconds"
}

# Artifacts from earlier runs are not this run's findings.
for t in "${targets[@]}"; do
  rm -rf "$out/artifacts/$t"
done

running=0
for t in "${targets[@]}"; do
  run_target "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
printf '%-16s %12s %10s %8s %8s %8s %8s %8s\n' target executions exec/s crashes timeouts ooms \
  corpus seconds
for t in "${targets[@]}"; do
  log=$out/fuzz-$t.log
  # The fork-mode status lines: "#N: cov: .. exec/s: E oom/timeout/crash: O/T/C time: ..".
  line=$(grep -E '^#[0-9]+: .*oom/timeout/crash:' "$log" | tail -n 1 || true)
  execs=$(sed -nE 's/^#([0-9]+):.*/\1/p' <<<"$line")
  rate=$(sed -nE 's/.* exec\/s:? ([0-9]+).*/\1/p' <<<"$line")
  read -r ooms timeouts crashes < <(sed -nE 's/.*oom\/timeout\/crash: ([0-9]+)\/([0-9]+)\/([0-9]+).*/\1 \2 \3/p' <<<"$line" || true)
  # The corpus: the seeds and every input kept for new coverage, in files.
  corpus=$(find "$out/corpus/$t" "fuzz/corpus/$t" -type f | wc -l)
  printf '%-16s %12s %10s %8s %8s %8s %8s %8s\n' "$t" "${execs:-?}" "${rate:-?}" "${crashes:-?}" \
    "${timeouts:-?}" "${ooms:-?}" "$corpus" "$(cat "$out/fuzz-$t.seconds" 2>/dev/null || echo '?')"
  if [ -z "$line" ]; then
    echo "fuzz.sh: $t did not run; see $log" >&2
    failed=1
  elif [ "${crashes:-0}" -gt 0 ] || [ "${timeouts:-0}" -gt 0 ] || [ "${ooms:-0}" -gt 0 ]; then
    failed=1
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz.sh: faults found; the inputs are in $out/artifacts/<target>/ (logs: $out/fuzz-<target>.log)" >&2
fi
exit "$failed"

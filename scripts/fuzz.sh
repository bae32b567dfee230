#!/usr/bin/env bash
# Builds the fuzz tree (clang, sanitizers) and runs every libFuzzer target, or the ones named, for a given
# time, a few at a time; prints executions, coverage and findings per target and exits non-zero on any finding.
#   scripts/fuzz.sh [-t seconds] [-j jobs] [--no-build] [--fresh] [target...]
# Each target starts from its committed seeds and kept reproducers (fuzz/<folder>/corpus/<target>/,
# fuzz/<folder>/regressions/<target>/) and from what earlier runs found (build-fuzz/fuzz-runs/<target>/corpus,
# emptied by --fresh). Findings are written to build-fuzz/fuzz-runs/<target>/artifacts/.
set -uo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"

seconds=600
jobs=4
build=1
fresh=0
wanted=()
while [ $# -gt 0 ]; do
  case "$1" in
    -t) seconds="$2"; shift 2 ;;
    -j) jobs="$2"; shift 2 ;;
    --no-build) build=0; shift ;;
    --fresh) fresh=1; shift ;;
    -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) wanted+=("$1"); shift ;;
  esac
done

tree="$top/build-fuzz"
if [ "$build" = 1 ]; then
  nice cmake -S . -B "$tree" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCORVANE_FUZZ=ON -DCORVANE_BENCH=OFF >/dev/null || exit 2
fi
manifest="$tree/fuzz/targets.tsv"
if [ ! -f "$manifest" ]; then
  echo "fuzz.sh: no $manifest (configure the fuzz tree first)" >&2
  exit 2
fi

# name, per-input time-out, longest input, seeds, reproducers
declare -A timeout maxlen seeds regressions
names=()
while IFS=$'\t' read -r name t len s r; do
  [ -n "$name" ] || continue
  if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " =~ " $name " ]]; then continue; fi
  names+=("$name"); timeout[$name]=$t; maxlen[$name]=$len; seeds[$name]=$s; regressions[$name]=$r
done < "$manifest"
if [ ${#names[@]} -eq 0 ]; then
  echo "fuzz.sh: no such target: ${wanted[*]}" >&2
  exit 2
fi
if [ "$build" = 1 ]; then
  nice cmake --build "$tree" -j "$jobs" --target "${names[@]}" || exit 2
fi

runs="$tree/fuzz-runs"
# Scratch files of the targets (file sets, settings files) go to memory where there is some: they are
# written, synced and renamed many times a second.
scratch="$runs"
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch="/dev/shm/corvane-fuzz-$(id -u)"
run_one() {
  local name="$1" dir="$runs/$1" tmp="$scratch/$1/tmp" inputs=()
  [ "$fresh" = 1 ] && rm -rf "$dir"
  rm -rf "$dir/artifacts" "$tmp"
  mkdir -p "$dir/corpus" "$dir/artifacts" "$tmp"
  chmod 700 "$tmp"
  for d in "${seeds[$name]}" "${regressions[$name]}"; do
    [ -d "$d" ] && inputs+=("$d")
  done
  # The outer limit only catches a run that libFuzzer itself could not end.
  TMPDIR="$tmp" XDG_RUNTIME_DIR="$tmp" QT_QPA_PLATFORM=offscreen CORVANE_OBUTIL_SHM=private \
    CORVANE_INI="$tmp/no-such-corvane.ini" \
    ASAN_OPTIONS="detect_leaks=1" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    timeout --kill-after=30 $((seconds + 300)) \
    nice -n 10 "$tree/fuzz/$name" -max_total_time="$seconds" -timeout="${timeout[$name]}" \
      -max_len="${maxlen[$name]}" -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/artifacts/" \
      "$dir/corpus" "${inputs[@]}" >"$dir/log" 2>&1
  echo $? >"$dir/status"
  rm -rf "$tmp"
}

echo "Fuzzing ${#names[@]} target(s) for ${seconds} s each, ${jobs} at a time; logs in $runs/<target>/log"
for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  run_one "$name" &
done
wait

failed=0
printf '%-24s %12s %8s %8s %8s %9s  %s\n' target executions cov ft corpus findings status
for name in "${names[@]}"; do
  dir="$runs/$name"
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$dir/log" | tail -1 | grep -o '[0-9]*$')
  line=$(grep -E '^#[0-9]+' "$dir/log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' <<<"$line" | grep -o '[0-9]*')
  ft=$(grep -o 'ft: [0-9]*' <<<"$line" | grep -o '[0-9]*')
  corp=$(grep -o 'corp: [0-9]*' <<<"$line" | grep -o '[0-9]*')
  findings=$(find "$dir/artifacts" -type f | wc -l)
  status=$(cat "$dir/status" 2>/dev/null || echo "?")
  state=ok
  if [ "$findings" -gt 0 ] || [ "$status" != 0 ]; then
    why=$(grep -a -m1 -E 'fuzz property failed|runtime error:|ERROR: [A-Za-z]+Sanitizer' "$dir/log")
    [ -n "$why" ] || why=$(grep -a -m1 -E 'ERROR: libFuzzer|SUMMARY' "$dir/log")
    state="FOUND (exit $status): $(cut -c1-100 <<<"$why")"
    failed=1
  fi
  printf '%-24s %12s %8s %8s %8s %9s  %s\n' "$name" "${execs:--}" "${cov:--}" "${ft:--}" "${corp:--}" \
    "$findings" "$state"
done
exit "$failed"

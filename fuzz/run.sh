#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz"), makes their corpora and dictionaries (make-corpus.sh)
# and runs each target for SECONDS (default 60). Fails on any crash, hang (an input that runs
# over 5 seconds), use of more than 1024 MB, or sanitizer report; the input that did it is kept
# in fuzz/crashes/<target>/. Prints each target's executions, executions a second (and what that
# makes in an hour) and coverage at the end.
#   fuzz/run.sh [SECONDS]
#   FUZZ_TARGETS="InputScriptFuzzer"   runs only the targets named
#   FUZZ_ARGS="-fork=4 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1"
#                                      more libFuzzer flags (here: keep going past known findings)
#   BUILD_JOBS=N                       parallel build jobs (default 4)
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
targets=${FUZZ_TARGETS:-TemplateLoaderFuzzer LanguageFileFuzzer InputScriptFuzzer SettingsFileFuzzer LargeInputFuzzer SaveReaderFuzzer SaveRecordsFuzzer}
# Longest input of each target: room for the larger shipped files (a seed over it is cut short).
# LargeInputFuzzer repeats its input to a few MB itself.
declare -A max_len=([TemplateLoaderFuzzer]=32768 [LanguageFileFuzzer]=32768 [InputScriptFuzzer]=4096
  [SettingsFileFuzzer]=4096 [LargeInputFuzzer]=1024 [SaveReaderFuzzer]=16384 [SaveRecordsFuzzer]=16384)

cmake --preset fuzz >/dev/null || exit 1
# shellcheck disable=SC2086
cmake --build --preset fuzz -j "${BUILD_JOBS:-4}" --target $targets || exit 1
fuzz/make-corpus.sh || exit 1

# The targets' scratch folders (and libFuzzer's, with -fork) go here, and go at the end: an input
# that crashes a target leaves its folder behind.
export TMPDIR=$PWD/build/fuzz/tmp
rm -rf "$TMPDIR" && mkdir -p "$TMPDIR"
trap 'rm -rf "$TMPDIR"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
mkdir -p build/fuzz/logs
failed=()
summary=()
for target in $targets; do
  mkdir -p "fuzz/crashes/$target"
  log=build/fuzz/logs/$target.log
  echo "== $target: ${seconds}s"
  # shellcheck disable=SC2086
  build/fuzz/fuzz/$target "build/fuzz/corpus/$target" -dict="build/fuzz/dict/$target.dict" \
    -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 -max_len="${max_len[$target]:-4096}" \
    -artifact_prefix="fuzz/crashes/$target/" -print_final_stats=1 ${FUZZ_ARGS:-} >"$log" 2>&1
  status=$?
  stats=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
  runs=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | tail -n 1 | awk '{print $2}')
  rate=$(grep -oE 'stat::average_exec_per_sec: *[0-9]+' "$log" | tail -n 1 | awk '{print $2}')
  summary+=("$target: ${runs:-?} executions, ${rate:-?} a second (${rate:+$((rate * 3600)) in an hour}); last stats: ${stats:-none}")
  if [ "$status" -ne 0 ] || grep -qE '^(==[0-9]+==ERROR|SUMMARY: (Address|UndefinedBehavior|Leak)Sanitizer)|runtime error:|ALARM: working on the last Unit|out-of-memory' "$log"; then
    echo "$target FAILED (exit $status); its log: $log"
    grep -E 'ERROR|SUMMARY|runtime error|ALARM|out-of-memory|Test unit written to|#[0-9]+ 0x' "$log" | head -n 40
    failed+=("$target")
  fi
done

echo "== Fuzzing summary (${seconds}s a target)"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: findings in ${failed[*]} (inputs in fuzz/crashes/)"
  exit 1
fi
echo "fuzz: no findings"

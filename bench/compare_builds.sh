#!/usr/bin/env bash
# Times two builds of Lorimel side by side on the workloads that matter most, in turns in one
# run, and prints one table: each build's median and after/before.
#
#   bench/compare_builds.sh BEFORE_BUILD [AFTER_BUILD]   (default AFTER_BUILD: build; RUNS=11)
#
# The workloads: the script of K8 (complete8) and of the 2 x 10 ladder (ladder10) saved with -o,
# the directed script of the one-way ter-ter mechanism (terter15_oneway), the rate law of the
# 15-state ter-ter mechanism (terter15-rate, step 8:15), and a Run in the real window on K8
# (bench/window-run, offscreen; its own figure for Run pressed to the panels painted). Each run
# of one build is followed by the same run of the other, so that the machine's changes of speed
# fall on both alike; the figures are wall-clock medians of RUNS pairs.
set -euo pipefail
cd "$(dirname "$0")/.."
before=${1:?usage: bench/compare_builds.sh BEFORE_BUILD [AFTER_BUILD]}
after=${2:-build}
runs=${RUNS:-11}
for build in "$before" "$after"; do
  for tool in lorimel-cli bench/make-mechanism bench/window-run; do
    [ -x "$build/$tool" ] || { echo "compare_builds.sh: $build/$tool is missing" >&2; exit 2; }
  done
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for name in complete8 ladder10 terter15_oneway terter15-rate; do
  "$after/bench/make-mechanism" "$name" >"$work/$name.txt"
done

# seconds BUILD WORKLOAD: one run's wall-clock seconds.
seconds() {
  local build=$1 workload=$2 start end
  case $workload in
  window_k8)
    QT_QPA_PLATFORM=offscreen "$build/bench/window-run" "$work/complete8.txt" 2>/dev/null |
      awk '{ print $1 }'
    return
    ;;
  esac
  start=$EPOCHREALTIME
  case $workload in
  script_k8) "$build/lorimel-cli" -o "$work/out.m" "$work/complete8.txt" 2>/dev/null ;;
  script_ladder10) "$build/lorimel-cli" -o "$work/out.m" "$work/ladder10.txt" 2>/dev/null ;;
  directed_terter_oneway)
    "$build/lorimel-cli" --directed "$work/terter15_oneway.txt" >/dev/null 2>&1 ;;
  rate_law_terter)
    "$build/lorimel-cli" --rate-law 8:15 "$work/terter15-rate.txt" >"$work/out.m" 2>/dev/null ;;
  esac
  end=$EPOCHREALTIME
  rm -f "$work/out.m"
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }'
}

median() { sort -g | sed -n "$((runs / 2 + 1))p"; }

printf '%-24s %10s %10s %8s\n' workload before after ratio
for workload in script_k8 script_ladder10 directed_terter_oneway rate_law_terter window_k8; do
  : >"$work/before.times"
  : >"$work/after.times"
  for ((run = 0; run < runs; run++)); do
    seconds "$before" "$workload" >>"$work/before.times"
    seconds "$after" "$workload" >>"$work/after.times"
  done
  b=$(median <"$work/before.times")
  a=$(median <"$work/after.times")
  printf '%-24s %9.4fs %9.4fs %8.3f\n' "$workload" "$b" "$a" \
    "$(awk -v a="$a" -v b="$b" 'BEGIN { print a / b }')"
done

#!/bin/sh
# Runs the test suite of a build RUNS times under a processor load of its own:
# one busy loop per processor this shell may use, started here and ended here
# by their process ids. Every failed test of every run is listed at the end,
# with each run's duration; the status is 1 when any run failed.
#
#   tools/stress_suite.sh BUILD_DIR RUNS JOBS [LOOPS]
#   taskset -c 0,1 tools/stress_suite.sh build/sanitize 10 2
set -u

build_dir=$1
runs=${2:-10}
jobs=${3:-2}
loops=${4:-$(nproc)}
log_dir=$build_dir/stress
mkdir -p "$log_dir"

busy_pids=""
stop_load() {
    for pid in $busy_pids; do kill "$pid" 2>/dev/null; done
    for pid in $busy_pids; do wait "$pid" 2>/dev/null; done
    busy_pids=""
}
trap 'stop_load; exit 130' INT TERM HUP

i=0
while [ "$i" -lt "$loops" ]; do
    sh -c 'while :; do :; done' &
    busy_pids="$busy_pids $!"
    i=$((i + 1))
done
echo "load: $loops busy loops (pids$busy_pids), suite: ctest -j $jobs, $runs runs"

failed_runs=0
summary=""
run=1
while [ "$run" -le "$runs" ]; do
    log=$log_dir/run-$run.log
    start=$(date +%s)
    (cd "$build_dir" && ctest --output-on-failure -j "$jobs") >"$log" 2>&1
    status=$?
    seconds=$(( $(date +%s) - start ))
    failures=$(sed -n '/tests FAILED:/,$ s/^[[:space:]]*[0-9]* - \(.*\) (\(.*\))$/\1 (\2)/p' "$log")
    if [ "$status" -ne 0 ]; then
        failed_runs=$((failed_runs + 1))
        summary="$summary
run $run: FAILED in $seconds s, log $log
$(printf '%s\n' "$failures" | sed 's/^/    /')"
    else
        summary="$summary
run $run: passed in $seconds s"
    fi
    echo "run $run of $runs: status $status, $seconds s"
    run=$((run + 1))
done
stop_load
trap - INT TERM HUP

echo "$summary"
echo "$failed_runs of $runs runs failed"
[ "$failed_runs" -eq 0 ]

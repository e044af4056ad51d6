# startup-process: the whole process, from exec to the first painted chapter, against a bare Qt
# program showing the same chapter in a QPlainTextEdit, started the same way, alternating.
# shellcheck shell=bash

process_runs=${STARTUP_RUNS:-9}

# process_ms SIDE: milliseconds from just before exec to the first paint the process reports.
process_ms() {
    local start painted
    start=${EPOCHREALTIME/./}
    painted=$(quiet "$bin/bench_startprocess" "$1" "$data")
    awk -v s="$start" -v p="$painted" 'BEGIN { printf "%.3f\n", (p - s) / 1000 }'
}

process_app=()
process_bare=()
process_ms app >/dev/null
process_ms bare >/dev/null
for ((i = 0; i < process_runs; i++)); do
    process_app+=("$(process_ms app)")
    process_bare+=("$(process_ms bare)")
done
echo "# startup-process: median of $process_runs fresh processes each, from exec to Genesis 1 painted"
echo "# startup-process runs, program: ${process_app[*]}"
echo "# startup-process runs, bare:    ${process_bare[*]}"
report startup-process "$(median "${process_app[@]}")" "$(median "${process_bare[@]}")" ms

# Whole-text search beside GNU grep over the same 66 KJV files, in the same run.
# shellcheck shell=bash

search_runs=${SEARCH_RUNS:-15}
search_cold_runs=${SEARCH_COLD_RUNS:-7}

# grep_ms TERM: median milliseconds of `grep -F -c -i TERM` over the 66 files, process included.
grep_ms() {
    local times=() start end i
    for ((i = 0; i < search_runs; i++)); do
        start=$EPOCHREALTIME
        grep -F -c -i "$1" "$data"/KJV/*.txt >/dev/null
        end=$EPOCHREALTIME
        times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", (e - s) * 1000 }')")
    done
    median "${times[@]}"
}

# run_warm TERM: sets $warm to the median of the warm runs (all but the first) in one started
# program, and prints its note.
run_warm() {
    local out
    out=$(quiet "$bin/bench_search" "$data" "$1" "$((search_runs + 1))")
    echo "# search \"$1\": $(grep '^#' <<<"$out" | sed 's/^# //')"
    # shellcheck disable=SC2046
    warm=$(median $(grep -v '^#' <<<"$out" | tail -n +2))
}

grep_faith=$(grep_ms faith)
run_warm faith
search_faith=$warm
echo "# search: whole-text \"faith\", Search click to the list filled, warm, median of $search_runs"
echo "search: $search_faith ms"
echo "search-grep: $grep_faith ms"
ratio search "$search_faith" "$grep_faith"

cold=()
for ((i = 0; i < search_cold_runs; i++)); do
    cold+=("$(quiet "$bin/bench_search" "$data" faith 1 | grep -v '^#')")
done
search_cold=$(median "${cold[@]}")
echo "# search-cold: the first search after start-up, median of $search_cold_runs fresh processes"
echo "search-cold: $search_cold ms"
ratio search-cold "$search_cold" "$grep_faith"

grep_the=$(grep_ms the)
run_warm the
search_the=$warm
echo "# search-many: whole-text \"the\", warm"
echo "search-many: $search_the ms"
echo "search-many-grep: $grep_the ms"
ratio search-many "$search_the" "$grep_the"

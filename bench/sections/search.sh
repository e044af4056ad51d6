# Whole-text search: warm, against the same term found in the same books held in memory and
# folded already (bench_search's bare side: the search keeps its prepared books, so the bare
# side may keep its bytes); cold (the first search after start-up), against GNU grep over the
# same 66 KJV files, which reads them as the first search does.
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
# program and $bare to the bare in-memory search, and prints its notes.
run_warm() {
    local out
    out=$(quiet "$bin/bench_search" "$data" "$1" "$((search_runs + 1))")
    grep -E '^# (results|bare lines):' <<<"$out" | sed "s/^# /# search \"$1\": /"
    # shellcheck disable=SC2046
    warm=$(median $(grep -v '^#' <<<"$out" | tail -n +2))
    bare=$(awk '/^# bare:/ { print $3 }' <<<"$out")
}

grep_faith=$(grep_ms faith)
run_warm faith
search_faith=$warm
echo "# search: whole-text \"faith\", Search click to the list filled, warm, median of $search_runs; grep over the files: $grep_faith ms"
report search "$search_faith" "$bare" ms

cold=()
for ((i = 0; i < search_cold_runs; i++)); do
    cold+=("$(quiet "$bin/bench_search" "$data" faith 1 | grep -v '^#')")
done
search_cold=$(median "${cold[@]}")
echo "# search-cold: the first search after start-up, median of $search_cold_runs fresh processes, against grep -F -c -i over the 66 files"
report search-cold "$search_cold" "$grep_faith" ms

grep_the=$(grep_ms the)
run_warm the
search_the=$warm
echo "# search-many: whole-text \"the\", warm; grep over the files: $grep_the ms"
report search-many "$search_the" "$bare" ms

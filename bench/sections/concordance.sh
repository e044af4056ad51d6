# Concordance: the builder against one grep run, opening the panel against an awk count of the
# word groups, choosing ZION against a grep count of its records, one locked Add against the
# unlocked one it replaced, and peak memory.
# Sourced by bench/run with $bin, $data, $scratch and the helpers quiet, median, ratio.

conc_runs=${CONCORDANCE_RUNS:-7}

# now_ms: a clock in milliseconds with fractions
now_ms() { date +%s%N | awk '{ printf "%.3f\n", $1 / 1e6 }'; }

# time_ms CMD...: wall time of one run of CMD in ms, its output thrown away
time_ms() {
    local start end
    start=$(now_ms)
    "$@" >/dev/null 2>&1 || true
    end=$(now_ms)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}

# median_ms RUNS CMD...
median_ms() {
    local runs=$1 values=()
    shift
    for ((i = 0; i < runs; i++)); do values+=("$(time_ms "$@")"); done
    printf '%s\n' "${values[@]}" | sort -g | awk '{ v[NR] = $1 } END {
        if (NR % 2) printf "%.3f\n", v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

conc_books=()
while IFS= read -r -d '' f; do conc_books+=("$f"); done < <(find "$data/KJV" -name '*.txt' ! -name caption.txt -print0)

# --- builder: Make over conc.txt for the KJV, on a scratch copy (it rewrites CONCORD.DAT) ---
conc_build="$scratch/concordance-build"
mkdir -p "$conc_build"
cp -R "$data/KJV" "$data/conc.txt" "$conc_build/"
builder_out=$(quiet "$bin/bench_concordance" builder "$conc_build")
printf '%s\n' "$builder_out"
per_word=$(printf '%s\n' "$builder_out" | awk '/^builder-per-word:/ { print $2 }')
bare_word=$(printf '%s\n' "$builder_out" | awk '/^# builder-bare-per-word:/ { print $3 }')
grep_word=$(median_ms "$conc_runs" grep -F -c -i faith "${conc_books[@]}")
echo "# builder: one word against the same word found in the books held in memory; one grep -F -c -i over the 66 KJV files takes $grep_word ms"
report builder-per-word "$per_word" "$bare_word" ms

# --- concordance-open: listconc against an awk count of the word groups ---
open_values=()
for ((i = 0; i < conc_runs; i++)); do
    open_values+=("$(quiet "$bin/bench_concordance" open "$data" 5 | awk '/^concordance-open:/ { print $2 }')")
done
open_ms=$(median "${open_values[@]}")
awk_ms=$(median_ms "$conc_runs" awk -F'"' '$2 != p { n++; p = $2 } END { print n }' "$data/CONCORD.DAT")
echo "# concordance-open: first listconc in a fresh window (the file read and parsed), median of $conc_runs processes"
quiet "$bin/bench_concordance" open "$data" 21 | grep -v '^concordance-open:'
echo "concordance-open: $open_ms ms"
echo "# concordance-open: awk counting the word groups of CONCORD.DAT takes $awk_ms ms"
ratio concordance-open "$open_ms" "$awk_ms"

# --- concordance-word: choosing ZION against grep counting its records ---
word_out=$(quiet "$bin/bench_concordance" word "$data" 51)
printf '%s\n' "$word_out"
word_ms=$(printf '%s\n' "$word_out" | awk '/^concordance-word:/ { print $2 }')
bare_zion=$(printf '%s\n' "$word_out" | awk '/^# concordance-word-bare:/ { print $3 }')
grep_zion=$(median_ms "$conc_runs" grep -F -i -c '"zion",' "$data/CONCORD.DAT")
echo "# concordance-word: against finding the records in the file's bytes held in memory; grep -F -i -c '\"zion\",' on CONCORD.DAT takes $grep_zion ms"
report concordance-word "$word_ms" "$bare_zion" ms

# --- concordance-add: one locked Add against the unlocked read, append and replace, on a copy ---
conc_add="$scratch/concordance-add"
mkdir -p "$conc_add"
cp -R "$data/KJV" "$data/CONCORD.DAT" "$conc_add/"
quiet "$bin/bench_concordance" add "$conc_add" "${CONCORDANCE_ADDS:-15}"

# --- rss-search ---
quiet "$bin/bench_concordance" rss "$data"

# Seeding the user's copy of the data (scripts/seed-data, run by scripts/run and the installed
# launcher before every start), beside the plain copy it replaced (cp -R -n).
# Sourced by bench/run with $data, $scratch and the helpers.

seed_runs=${SEED_RUNS:-7}
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# timed CMD...: milliseconds CMD took
timed() {
    local start
    start=$(now_ms)
    quiet "$@" >/dev/null
    echo $(( $(now_ms) - start ))
}

first=() first_bare=() again=() again_bare=()
for ((i = 0; i < seed_runs; i++)); do
    rm -rf "$scratch/seeded" "$scratch/copied"
    first+=("$(VELTARA_DATA_DIR="$scratch/seeded" timed "$root/scripts/seed-data" "$data")")
    first_bare+=("$(timed cp -R -n "$data" "$scratch/copied")")
    again+=("$(VELTARA_DATA_DIR="$scratch/seeded" timed "$root/scripts/seed-data" "$data")")
    again_bare+=("$(timed cp -R -n "$data/." "$scratch/copied/")")
done
rm -rf "$scratch/seeded" "$scratch/copied"
echo "# seed: median of $seed_runs runs over the shipped data; bare: cp -R -n of the same folder"
echo "seed-first: $(median "${first[@]}") ms"
echo "seed-first-bare: $(median "${first_bare[@]}") ms"
ratio seed-first "$(median "${first[@]}")" "$(median "${first_bare[@]}")"
echo "seed-again: $(median "${again[@]}") ms"
echo "seed-again-bare: $(median "${again_bare[@]}") ms"
ratio seed-again "$(median "${again[@]}")" "$(median "${again_bare[@]}")"

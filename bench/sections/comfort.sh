# Text size, Print Chapter and Export Study (bench_comfort), each against its bare Qt baseline.
comfort_scratch="$scratch/comfort"
mkdir -p "$comfort_scratch"
quiet "$bin/bench_comfort" "$data" "$comfort_scratch"

# One copy per data folder (bench_instance): a second start on a folder a running copy holds,
# against a start of the program alone to its first paint.
# Sourced by bench/run with $bin, $data, $scratch and the helpers quiet, median, ratio.
quiet "$bin/bench_instance" "$bin/../src/veltara" "$data" "${INSTANCE_RUNS:-7}"

# Dictionary, trivia and help panels (bench_reference).
quiet "$bin/bench_reference" "$data" "${REFERENCE_ROUNDS:-100}"

# Compare Versions: opening, following the main window, every verse compared (bench_compare).
quiet "$bin/bench_compare" "$data" "${COMPARE_ROUNDS:-40}"

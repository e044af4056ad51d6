# Go to Reference, Back and the typed reference reader (bench_goto).
quiet "$bin/bench_goto" "$data" "${GOTO_ROUNDS:-200}"

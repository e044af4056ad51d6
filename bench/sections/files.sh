# File layer: the kept chapter index, book file reads, the settings save (bench_files).
quiet "$bin/bench_files" "$data" "${FILES_ROUNDS:-200}"

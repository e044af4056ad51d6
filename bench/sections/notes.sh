# Bookmarks, notes and Print Page (bench_notes), each against its bare Qt baseline.
notes_scratch="$scratch/notes"
mkdir -p "$notes_scratch"
quiet "$bin/bench_notes" "$data" "$notes_scratch"

# Paint window: strokes, zoom, Save Picture and memory at zoom 2, each beside a bare Qt baseline.
# Sourced by bench/run with $bin, $data, $scratch and the helpers quiet, median, ratio.

paint_data="$scratch/paint-data"
cp -R "$data" "$paint_data"

echo "# paint-stroke: 1,000 mouse-event dots back to back until shown on screen (-each-turn: an event-loop turn and a paint after every dot), against a bare QPainter loop drawing the same dots on a QImage"
quiet "$bin/bench_paint" stroke "$paint_data"
echo "# paint-zoom: zoom 0 -> 2 -> 0 in the window, against QImage::scaled doing the same four scalings"
quiet "$bin/bench_paint" zoom "$paint_data"
echo "# save-picture: Save Picture over an existing name (name check, bitmap, safe replace with its fsyncs), against a bare write, fsync and rename of the same bitmap"
quiet "$bin/bench_paint" save "$paint_data"

paint_app=()
paint_bare=()
for ((i = 0; i < 3; i++)); do
    paint_app+=("$(quiet "$bin/bench_paint" rss app "$paint_data")")
    paint_bare+=("$(quiet "$bin/bench_paint" rss bare "$paint_data")")
done
paint_rss=$(median "${paint_app[@]}")
paint_rss_bare=$(median "${paint_bare[@]}")
echo "# paint-rss: memory added by a 432 x 500 picture at zoom 2 with four snapshots, against one canvas image of that size"
echo "paint-rss: $paint_rss MB"
echo "paint-rss-bare: $paint_rss_bare MB"
ratio paint-rss "$paint_rss" "$paint_rss_bare"

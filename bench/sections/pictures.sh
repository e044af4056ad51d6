# Pictures: strip refresh, viewer step, catalogue build and refusing a lying header beside bare Qt; navigation and
# start-up with the shipped catalogue beside the same without pics2.dat.
pictures_runs=${PICTURES_RUNS:-60}
quiet "$bin/bench_pictures" "$data" "$pictures_runs"

nopics="$scratch/nopics"
rm -rf "$nopics"
cp -R "$data" "$nopics"
rm -f "$nopics/pics2.dat"

nav_with=$(quiet "$bin/bench_navigation" "$data" "$navigation_pairs" | awk '/^navigation:/ { print $2 }')
nav_without=$(quiet "$bin/bench_navigation" "$nopics" "$navigation_pairs" | awk '/^navigation:/ { print $2 }')
echo "navigation-pictures: $nav_with ms"
echo "navigation-no-catalogue: $nav_without ms"
ratio navigation-pictures "$nav_with" "$nav_without"

quiet "$bin/bench_startup" app "$nopics" >/dev/null
with_ms=()
without_ms=()
for ((i = 0; i < startup_runs; i++)); do
    with_ms+=("$(quiet "$bin/bench_startup" app "$data")")
    without_ms+=("$(quiet "$bin/bench_startup" app "$nopics")")
done
startup_with=$(median "${with_ms[@]}")
startup_without=$(median "${without_ms[@]}")
echo "startup-pictures: $startup_with ms"
echo "startup-no-catalogue: $startup_without ms"
ratio startup-pictures "$startup_with" "$startup_without"

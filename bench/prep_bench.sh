#!/usr/bin/env bash
# mivo-prep on the largest NotoSerifCJK collection member (fonts-noto-cjk),
# its CFF outlines kept (bench/outline_bench.sh times their conversion):
# the copy timed against cp of a file of the copy's size with the flushes
# of a safe replace (bench/copy_floor: the file before its rename, the
# folder after, as mivo-prep does), the two runs
# alternating in one series; the peak resident memory of each; and the
# README's former fontTools recipe on the same member. Prints a table and
# the targets met or missed.
# Usage: bench/prep_bench.sh BUILD_DIR [RUNS]   (BUILD_DIR holds mivo-prep, bench/alternate_runs and bench/copy_floor)
set -euo pipefail
dir=$(cd "$1" && pwd)
runs=${2:-30}
ttx_runs=2
prep=$dir/src/prep/mivo-prep
runner=$dir/bench/alternate_runs
copy_floor=$dir/bench/copy_floor
fonts=(/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc /usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc)

scratch=$dir/prep-scratch
rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch"

# The largest member: the one whose copy is largest.
best_size=0
for f in "${fonts[@]}"; do
    [ -e "$f" ] || { echo "missing $f (fonts-noto-cjk)" >&2; exit 1; }
    count=$("$prep" "$f" -l | grep -c '^\* font ')
    for ((i = 0; i < count; i++)); do
        "$prep" "$f" -i "$i" -o probe.otf --keep-outlines >/dev/null
        size=$(stat -c %s probe.otf)
        if [ "$size" -gt "$best_size" ]; then best_size=$size; best_font=$f; best_member=$i; fi
    done
done
rm -f probe.otf
"$prep" "$best_font" -i "$best_member" -o copy.otf --keep-outlines >/dev/null
label="$(basename "$best_font") member $best_member"
echo "== $label: copy of $best_size bytes, $runs alternating runs against cp with flushes" >&2

field() { sed -n "s/.*\\b$1=\\([^ ]*\\).*/\\1/p" <<<"$2"; }
timing=$("$runner" "$runs" -- "$prep" "$best_font" -i "$best_member" -o out.otf --keep-outlines -- "$copy_floor" copy.otf cp-out.otf)
a=$(grep '^A ' <<<"$timing")
b=$(grep '^B ' <<<"$timing")
ratio=$(field ratio "$(grep '^ratio=' <<<"$timing")")

echo "== fontTools recipe, $ttx_runs runs" >&2
cat >recipe.py <<PY
from fontTools.ttLib import TTFont
font = TTFont("$best_font", fontNumber=$best_member)
cmap = font["cmap"]
cmap.tables = [t for t in cmap.tables if t.platformID != 0]
font.save("recipe-out.otf")
PY
recipe=$("$runner" --warmup 0 "$ttx_runs" -- /usr/bin/python3 recipe.py -- "$prep" "$best_font" -i "$best_member" -o out.otf --keep-outlines)
r=$(grep '^A ' <<<"$recipe")

ms() { awk "BEGIN {printf \"%.1f\", $1 / 1000}"; }
row() { printf '  %-40s %10s %9s %9s %12s\n' "$@"; }
echo
echo "mivo-prep on $label ($best_size bytes):"
row "program" "median ms" "min ms" "max ms" "peak RSS KiB"
row "mivo-prep -i $best_member --keep-outlines ($runs)" "$(ms "$(field median_us "$a")")" "$(ms "$(field min_us "$a")")" \
    "$(ms "$(field max_us "$a")")" "$(field maxrss_kb "$a")"
row "cp of the copy's size, flushed ($runs)" "$(ms "$(field median_us "$b")")" "$(ms "$(field min_us "$b")")" \
    "$(ms "$(field max_us "$b")")" "$(field maxrss_kb "$b")"
row "fontTools recipe ($ttx_runs runs)" "$(ms "$(field median_us "$r")")" "$(ms "$(field min_us "$r")")" \
    "$(ms "$(field max_us "$r")")" "$(field maxrss_kb "$r")"
speedup=$(awk "BEGIN {printf \"%.0f\", $(field median_us "$r") / $(field median_us "$a")}")
echo "  mivo-prep / flushed cp: $ratio   fontTools recipe / mivo-prep: $speedup"
rss=$(field maxrss_kb "$a")
missed=0
verdict() { printf '  %-4s  %s\n' "$1" "$2"; [ "$1" = OK ] || missed=$((missed + 1)); }
ok_if() { if awk "BEGIN {exit !($1)}"; then echo OK; else echo MISS; fi; }
echo "Targets:"
verdict "$(ok_if "$ratio <= 1.3")" "mivo-prep: wall $ratio x cp with flushes (target <= 1.3)"
verdict "$(ok_if "$rss < 16384")" "mivo-prep: peak RSS $rss KiB (target < 16 MiB = 16384 KiB)"
echo "$missed prep target(s) missed"

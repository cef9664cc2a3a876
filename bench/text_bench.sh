#!/usr/bin/env bash
# mivo-sheet --text: 200 characters of Japanese (kanji, kana, half-width
# katakana and ASCII) drawn from the BTRON files of large CJK fonts at
# 24 px, against hb-view drawing the same characters from the font alone,
# the two runs alternating in one series. The target: a median under
# 50 ms, half the page's 100 ms for a preview. Prints a table and the
# targets met or missed.
# Usage: bench/text_bench.sh BUILD_DIR [RUNS]   (BUILD_DIR holds mivo, mivo-prep, mivo-sheet and bench/alternate_runs)
set -euo pipefail
dir=$(cd "$1" && pwd)
runs=${2:-30}
mivo=$dir/src/mivo
prep=$dir/src/prep/mivo-prep
sheet=$dir/src/sheet/mivo-sheet
runner=$dir/bench/alternate_runs
export LC_ALL=C.UTF-8

scratch=$dir/text-scratch
rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch"

# The fonts, each as the BTRON system gets it: the copy mivo-prep writes
# when mivo refuses the font as it stands.
fonts=()
add_font() {  # add_font PATH [-i MEMBER]: the font, or the copy mivo-prep writes of it
    [ -e "$1" ] || { echo "missing $1" >&2; exit 1; }
    local name
    name=$(basename "$1")
    cp "$1" "$name"
    if ! "$mivo" "$name" >/dev/null || [ ! -e "${name%.*}.zen" ]; then
        "$prep" "$name" "${@:2}" >/dev/null
        rm "$name"
        name=$(ls "${name%.*}"*-bt.*)
        "$mivo" "$name" >/dev/null
    fi
    fonts+=("$name")
}
add_font /usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc -i 0
add_font /usr/share/fonts/opentype/ipafont-mincho/ipam.ttf
add_font /usr/share/fonts/truetype/konatu/Konatu.ttf

text=$(python3 -c "
s = '吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。ｶﾀｶﾅ BTRON 123。'
print((s * 10)[:200], end='')")
printf '%s' "$text" >text.txt

field() { sed -n "s/.*\\b$1=\\([^ ]*\\).*/\\1/p" <<<"$2"; }
ms() { awk "BEGIN {printf \"%.1f\", $1 / 1000}"; }
row() { printf '  %-44s %10s %9s %9s %12s\n' "$@"; }
echo
echo "mivo-sheet --text, 200 characters at 24 px, $runs alternating runs against hb-view:"
row "program" "median ms" "min ms" "max ms" "peak RSS KiB"
missed=0
checks=()
for font in "${fonts[@]}"; do
    "$sheet" "$font" --text "$text" >lines.txt
    timing=$("$runner" --warmup 2 "$runs" -- "$sheet" "$font" --text "$text" \
        -- hb-view --font-size=24 --text-file=text.txt --output-format=png --output-file=hb-view.png "$font")
    a=$(grep '^A ' <<<"$timing")
    b=$(grep '^B ' <<<"$timing")
    row "mivo-sheet $font --text" "$(ms "$(field median_us "$a")")" "$(ms "$(field min_us "$a")")" \
        "$(ms "$(field max_us "$a")")" "$(field maxrss_kb "$a")"
    row "hb-view $font" "$(ms "$(field median_us "$b")")" "$(ms "$(field min_us "$b")")" \
        "$(ms "$(field max_us "$b")")" "$(field maxrss_kb "$b")"
    echo "    $(head -n 1 lines.txt)"
    median_ms=$(ms "$(field median_us "$a")")
    if awk "BEGIN {exit !($median_ms <= 50)}"; then verdict=OK; else verdict=MISS; missed=$((missed + 1)); fi
    checks+=("$verdict  mivo-sheet $font --text: median $median_ms ms (target <= 50)")
done
echo
echo "Targets:"
printf '  %s\n' "${checks[@]}"
echo "$missed text target(s) missed"

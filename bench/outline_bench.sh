#!/usr/bin/env bash
# mivo-prep giving Noto Sans CJK JP (member 0 of NotoSansCJK-Regular.ttc,
# fonts-noto-cjk) TrueType outlines, side by side with fontTools doing the
# same the way otf2ttf scripts do (its compiled cu2qu through a TrueType
# glyph pen, 1 unit, directions reversed): the two alternating in one
# series, their wall time and peak resident memory, the points per glyph
# and the size of each output. Prints a table and the targets met or
# missed.
# Usage: bench/outline_bench.sh BUILD_DIR [RUNS]   (BUILD_DIR holds mivo-prep and bench/alternate_runs)
set -euo pipefail
dir=$(cd "$1" && pwd)
runs=${2:-3}
prep=$dir/src/prep/mivo-prep
runner=$dir/bench/alternate_runs
font=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
member=0
[ -e "$font" ] || { echo "missing $font (fonts-noto-cjk)" >&2; exit 1; }

scratch=$dir/outline-scratch
rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch"

cat >otf2ttf.py <<PY
import sys
from fontTools.ttLib import TTFont, newTable
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
font = TTFont("$font", fontNumber=$member)
order = font.getGlyphOrder()
glyphs = font.getGlyphSet()
glyf = newTable("glyf")
glyf.glyphOrder = order
glyf.glyphs = {}
for name in order:
    pen = TTGlyphPen(glyphs)
    glyphs[name].draw(Cu2QuPen(pen, 1.0, reverse_direction=True))
    glyf[name] = pen.glyph()
font["glyf"] = glyf
font["loca"] = newTable("loca")
for tag in ("CFF ", "VORG"):
    if tag in font:
        del font[tag]
maxp = font["maxp"]
maxp.tableVersion = 0x00010000
for field in ("maxZones", "maxTwilightPoints", "maxStorage", "maxFunctionDefs", "maxInstructionDefs",
              "maxStackElements", "maxSizeOfInstructions", "maxComponentElements", "maxComponentDepth"):
    setattr(maxp, field, 2 if field == "maxZones" else 0)
font["post"].formatType = 3.0
font["head"].glyphDataFormat = 0
font.sfntVersion = "\0\1\0\0"
font.save(sys.argv[1])
PY
cat >points.py <<'PY'
import sys
from fontTools.ttLib import TTFont
font = TTFont(sys.argv[1])
glyf = font["glyf"]
order = font.getGlyphOrder()
points = sum(glyf[name].numberOfContours > 0 and len(glyf[name].coordinates) for name in order)
print("%.2f" % (points / len(order)))
PY

echo "== $(basename "$font") member $member: mivo-prep and fontTools, $runs alternating runs" >&2
timing=$("$runner" --warmup 0 "$runs" -- "$prep" "$font" -i "$member" -o prep.ttf -- /usr/bin/python3 otf2ttf.py fonttools.ttf)
field() { sed -n "s/.*\\b$1=\\([^ ]*\\).*/\\1/p" <<<"$2"; }
a=$(grep '^A ' <<<"$timing")
b=$(grep '^B ' <<<"$timing")
prep_points=$(/usr/bin/python3 points.py prep.ttf)
fonttools_points=$(/usr/bin/python3 points.py fonttools.ttf)
prep_size=$(stat -c %s prep.ttf)
fonttools_size=$(stat -c %s fonttools.ttf)
font_size=$(stat -c %s "$font")

ms() { awk "BEGIN {printf \"%.1f\", $1 / 1000}"; }
row() { printf '  %-34s %10s %9s %12s %10s %11s\n' "$@"; }
echo
echo "TrueType outlines for $(basename "$font") member $member ($font_size bytes):"
row "program" "median ms" "min ms" "peak RSS KiB" "points/gl" "bytes"
row "mivo-prep ($runs runs)" "$(ms "$(field median_us "$a")")" "$(ms "$(field min_us "$a")")" \
    "$(field maxrss_kb "$a")" "$prep_points" "$prep_size"
row "fontTools cu2qu ($runs runs)" "$(ms "$(field median_us "$b")")" "$(ms "$(field min_us "$b")")" \
    "$(field maxrss_kb "$b")" "$fonttools_points" "$fonttools_size"
speedup=$(awk "BEGIN {printf \"%.1f\", $(field median_us "$b") / $(field median_us "$a")}")
size_ratio=$(awk "BEGIN {printf \"%.4f\", $prep_size / $fonttools_size}")
rss=$(field maxrss_kb "$a")
rss_limit=$(( (font_size / 1024) * 2 + 16384 ))
echo "  fontTools / mivo-prep: $speedup   mivo-prep's size / fontTools': $size_ratio"
missed=0
verdict() { printf '  %-4s  %s\n' "$1" "$2"; [ "$1" = OK ] || missed=$((missed + 1)); }
ok_if() { if awk "BEGIN {exit !($1)}"; then echo OK; else echo MISS; fi; }
echo "Targets:"
verdict "$(ok_if "$speedup >= 20")" "mivo-prep: $speedup x faster than fontTools (target >= 20)"
verdict "$(ok_if "$size_ratio <= 1.02")" "mivo-prep: output $size_ratio x fontTools' (target <= 1.02)"
verdict "$(ok_if "$rss <= $rss_limit")" "mivo-prep: peak RSS $rss KiB (target <= twice the font file + 16 MiB = $rss_limit KiB)"
echo "$missed outline target(s) missed"

#!/usr/bin/env bash
# mivo-btron: the ten faces of a Noto Sans CJK collection in one run (faces
# in parallel) against the same ten taken one after another (mivo-btron
# -i N, ten runs in a row); and one face against the same steps by hand,
# mivo-prep --windows-forms then mivo, for a face through the copy (IPA
# Gothic, and a Noto CJK face, whose CFF outlines both sides turn into
# TrueType ones) and one as it stands (Konatu -ksc: cp with
# the flushes that every file written gets, then mivo). The
# runs alternate in one series (bench/alternate_runs). The faces at once
# are timed on the disk, where the flushes of their copies share its
# bandwidth, and in /dev/shm, where only their own work counts. Prints a
# table and the targets met or missed.
# Usage: bench/btron_bench.sh BUILD_DIR [RUNS]
#   (BUILD_DIR holds mivo, mivo-prep, mivo-btron, bench/alternate_runs and bench/copy_floor)
set -euo pipefail
dir=$(cd "$1" && pwd)
runs=${2:-10}
btron=$dir/src/route/mivo-btron
prep=$dir/src/prep/mivo-prep
mivo=$dir/src/mivo
runner=$dir/bench/alternate_runs
noto=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
ipag=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
konatu=/usr/share/fonts/truetype/konatu/Konatu.ttf
for f in "$noto" "$ipag" "$konatu"; do
    [ -e "$f" ] || { echo "missing $f" >&2; exit 1; }
done

scratch=$dir/btron-scratch
rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch"
faces=$("$prep" "$noto" -l | grep -c '^\* font ')

# The same faces one after another, and the steps of one face by hand.
# OUT: the folder the faces go into.
cat >one-after-another.sh <<SH
for i in \$(seq 0 $((faces - 1))); do "$btron" -i "\$i" -o "\$1" "$noto" >/dev/null || exit 1; done
SH
# The same in memory (/dev/shm), where a flush costs nothing: the faces'
# own work, apart from the disk's bandwidth for the flushes of 10 copies.
memory=$(mktemp -d /dev/shm/mivo-btron-bench.XXXXXX)
trap 'rm -rf "$memory"' EXIT
cat >by-hand.sh <<'SH'
# FONT FACE [MODE]: mivo-prep's copy with the fills (FACE -1: none), then mivo.
font=$1 face=$2 mode=${3:-}
if [ "$face" -ge 0 ]; then set -- -i "$face"; else set --; fi
"$PREP" "$font" --windows-forms "$@" -o hand/copy.ttf >/dev/null && "$MIVO" hand/copy.ttf $mode >/dev/null
SH
cat >as-it-stands.sh <<'SH'
# FONT MODE: the font itself into the folder, flushed as every file the
# programs write is (bench/copy_floor: cp, then the flushes), then mivo.
"$COPY_FLOOR" "$1" hand/copy.ttf && "$MIVO" hand/copy.ttf "$2" >/dev/null
SH
mkdir -p hand
export PREP=$prep MIVO=$mivo COPY_FLOOR=$dir/bench/copy_floor

field() { sed -n "s/.*\\b$1=\\([^ ]*\\).*/\\1/p" <<<"$2"; }
ms() { awk "BEGIN {printf \"%.1f\", $1 / 1000}"; }
row() { printf '  %-52s %10s %9s %9s\n' "$@"; }
measure() {  # KEY LABEL_A LABEL_B RUNS -- A... -- B...
    local key=$1 label_a=$2 label_b=$3 n=$4
    shift 4
    echo "== $label_a vs $label_b, $n alternating runs" >&2
    "$runner" --warmup 1 "$n" "$@" >"$key.timing"
    printf '%s\n%s\n' "$label_a" "$label_b" >"$key.labels"
}
ratio_of() { field ratio "$(grep '^ratio=' "$1.timing")"; }

measure parallel "mivo-btron, $faces faces of $(basename "$noto")" "the same, one after another" "$runs" \
    -- "$btron" -o par "$noto" -- /bin/sh one-after-another.sh seq
measure memory "the same in memory, $faces faces at once" "in memory, one after another" "$runs" \
    -- "$btron" -o "$memory/par" "$noto" -- /bin/sh one-after-another.sh "$memory/seq"
measure noto "mivo-btron -i 0 $(basename "$noto")" "mivo-prep and mivo by hand" "$runs" \
    -- "$btron" -i 0 -o one "$noto" -- /bin/sh by-hand.sh "$noto" 0
measure ipag "mivo-btron $(basename "$ipag")" "mivo-prep and mivo by hand" "$((runs * 3))" \
    -- "$btron" -o one "$ipag" -- /bin/sh by-hand.sh "$ipag" -1
measure konatu "mivo-btron -ksc $(basename "$konatu") (as it stands)" "cp, flushed, and mivo by hand" "$((runs * 3))" \
    -- "$btron" -ksc -o one "$konatu" -- /bin/sh as-it-stands.sh "$konatu" -ksc
parallel=$(ratio_of parallel) in_memory=$(ratio_of memory) noto_face=$(ratio_of noto) ipag_face=$(ratio_of ipag) konatu_face=$(ratio_of konatu)

echo
echo "mivo-btron ($(nproc) processors):"
row "run" "median ms" "min ms" "max ms"
for key in parallel memory noto ipag konatu; do
    for side in A B; do
        t=$(grep "^$side " "$key.timing")
        label=$(sed -n "$([ $side = A ] && echo 1 || echo 2)p" "$key.labels")
        row "$label" "$(ms "$(field median_us "$t")")" "$(ms "$(field min_us "$t")")" "$(ms "$(field max_us "$t")")"
    done
done
missed=0
verdict() { printf '  %-4s  %s\n' "$1" "$2"; [ "$1" = OK ] || missed=$((missed + 1)); }
ok_if() { if awk "BEGIN {exit !($1)}"; then echo OK; else echo MISS; fi; }
echo "Targets:"
verdict "$(ok_if "$parallel <= 0.4")" "$faces faces at once: $parallel x one after another (target <= 0.4)"
echo "        in memory, where flushes cost nothing: $in_memory x one after another"
for pair in "Noto CJK face:$noto_face" "IPA Gothic:$ipag_face" "Konatu -ksc, as it stands:$konatu_face"; do
    verdict "$(ok_if "${pair#*:} <= 1.1")" "${pair%%:*}: $(printf %s "${pair#*:}") x by hand (target <= 1.1)"
done
echo "$missed mivo-btron target(s) missed"

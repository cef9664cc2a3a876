#!/usr/bin/env bash
# scripts/demo takes the page's route: the sample font straight through
# mivo; IPA Gothic (refused by mivo: platform 0 first) and AR PL UMing (a
# collection of four) through mivo-prep's copies, every face drawn.
# Usage: demo_test.sh SOURCE_DIR BUILD_DIR     (exit 77: a font missing)
set -uo pipefail
source_dir=$1
build_dir=$2
ipag=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
uming=/usr/share/fonts/truetype/arphic/uming.ttc
for font in "$ipag" "$uming"; do
    if [ ! -r "$font" ]; then
        echo "font missing: $font" >&2
        [ "${CI:-}" = true ] && exit 1
        exit 77
    fi
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
check() {  # what, condition result
    if [ "$2" != 0 ]; then
        echo "FAIL $1"
        failed=$((failed + 1))
    fi
}
demo() {
    MIVO_DEMO_BUILD=$build_dir MIVO_DEMO_OUT=$scratch "$source_dir/scripts/demo" "$@" >"$scratch/lines" 2>&1
}

demo "$source_dir/samples/sample.ttf"
check "sample: status 0" $?
grep -q '^demo:' "$scratch/lines"; check "sample: converted as it stands" $((! $?))
grep -qx '\* "sample.ttf"' "$scratch/lines"; check "sample: mivo ran on the font" $?
grep -qx "written: $scratch/sample.zen.png ([0-9]* bytes)" "$scratch/lines"; check "sample: sheet drawn" $?

demo "$ipag"
check "ipag: status 0" $?
grep -qx "demo: mivo does not convert ipag.ttf as it stands, so it converts mivo-prep's copy" "$scratch/lines"
check "ipag: the demo says it converts the copy" $?
grep -qx '\* wrote "ipag-bt.ttf"' "$scratch/lines"; check "ipag: copy written" $?
grep -qx '\* "ipag-bt.ttf"' "$scratch/lines"; check "ipag: mivo ran on the copy" $?
grep -q 'cannot convert' "$scratch/lines"; check "ipag: mivo never ran on the font itself" $((! $?))
for f in ipag-bt.zen.png ipag-bt.han.png; do
    grep -qx "written: $scratch/$f ([0-9]* bytes)" "$scratch/lines"; check "ipag: $f drawn" $?
done

demo "$uming" -ksc
check "uming: status 0" $?
grep -qx "demo: uming.ttc is a collection of 4 fonts, and mivo reads single fonts: it converts mivo-prep's copy of each" \
    "$scratch/lines"
check "uming: the demo says it converts each copy" $?
for face in 0 1 2 3; do
    grep -qx "\\* \"uming-$face-bt.ttf\"" "$scratch/lines"; check "uming: mivo ran on copy $face" $?
    grep -qx "written: $scratch/uming-$face-bt.zen.png ([0-9]* bytes)" "$scratch/lines"
    check "uming: face $face drawn" $?
done
[ "$(grep -c '^\* KSC5601 mode$' "$scratch/lines")" = 4 ]; check "uming: the option reaches every face" $?

[ "$failed" -eq 0 ] || cat "$scratch/lines"
echo "demo route: $failed failed"
[ "$failed" -eq 0 ]

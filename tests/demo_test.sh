#!/usr/bin/env bash
# scripts/demo takes fonts through mivo-btron: the sample font through
# mivo-prep's copy (two Windows forms filled) or, without the fills, as it
# stands; IPA Gothic (refused by mivo: platform 0 first) through the copy;
# AR PL UMing (a collection of four) face by face. Every folder's files
# are drawn, apart from the folders.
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
    MIVO_DEMO_BUILD=$build_dir MIVO_DEMO_OUT=$scratch/out "$source_dir/scripts/demo" "$@" >"$scratch/lines" 2>&1
}
# face FOLDER SOURCE: the face's line names its folder and where its font file came from.
face() { grep -q "^\\* .*: folder \"$scratch/out/$1\" holds .* ($2" "$scratch/lines"; }

demo "$source_dir/samples/sample.ttf"
check "sample: status 0" $?
face mivoSample-Regular "mivo-prep's copy, 2 characters drawn with the glyph of their Windows forms)"
check "sample: the copy, with its fills" $?
for f in mivoSample-Regular.zen.png mivoSample-Regular.han.png; do
    grep -qx "written: $scratch/out/sheets/mivoSample-Regular/$f ([0-9]* bytes)" "$scratch/lines"
    check "sample: $f drawn" $?
done
[ "$(ls "$scratch/out/mivoSample-Regular")" = "$(printf '%s\n' mivoSample-Regular.han mivoSample-Regular.ttf \
    mivoSample-Regular.zen)" ]
check "sample: the folder holds only what goes to BTRON" $?

demo "$source_dir/samples/sample.ttf" --no-windows-forms
check "sample without fills: status 0" $?
face mivoSample-Regular "the font as it stands)"
check "sample without fills: the font as it stands" $?
cmp -s "$source_dir/samples/sample.ttf" "$scratch/out/mivoSample-Regular/mivoSample-Regular.ttf"
check "sample without fills: the font itself in the folder" $?

demo "$ipag"
check "ipag: status 0" $?
face IPAGothic-Regular "mivo-prep's copy)"
check "ipag: through the copy" $?
for f in IPAGothic-Regular.zen.png IPAGothic-Regular.han.png; do
    grep -qx "written: $scratch/out/sheets/IPAGothic-Regular/$f ([0-9]* bytes)" "$scratch/lines"
    check "ipag: $f drawn" $?
done

demo "$uming" -ksc
check "uming: status 0" $?
for face in CN HK TW TWMBE; do
    face "ARPLUMing$face-Light" "mivo-prep's copy"
    check "uming: face $face through its copy" $?
    grep -qx "written: $scratch/out/sheets/ARPLUMing$face-Light/ARPLUMing$face-Light.zen.png ([0-9]* bytes)" \
        "$scratch/lines"
    check "uming: face $face drawn" $?
done
[ "$(grep -c 'characters of KS C 5601 have a glyph' "$scratch/lines")" = 4 ]
check "uming: the option reaches every face" $?

[ "$failed" -eq 0 ] || cat "$scratch/lines"
echo "demo route: $failed failed"
[ "$failed" -eq 0 ]

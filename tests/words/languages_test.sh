#!/usr/bin/env bash
# Each program run in Japanese and in English on the same inputs: the same
# exit status and the same files, byte for byte. mivo's standard output is
# the same in both; its advice and the companions' lines are Japanese in
# the Japanese run.
# Usage: languages_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
mivo=$build/src/mivo
prep=$build/src/prep/mivo-prep
sheet=$build/src/sheet/mivo-sheet
btron=$build/src/route/mivo-btron
scratch=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL $*"; failed=$((failed + 1)); }

ipag=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
uming=/usr/share/fonts/truetype/arphic/uming.ttc
inputs=(sample.ttf not-a-font.ttf)
[ -r "$ipag" ] && inputs+=(ipag.ttf)
[ -r "$uming" ] && inputs+=(uming.ttc)

# A case: a name and a command line, run in the case's own folder.
cases=(
    "mivo-sample|mivo sample.ttf"
    "mivo-sample-gb|mivo sample.ttf -gb"
    "mivo-unknown-option|mivo sample.ttf -GB"
    "mivo-not-a-font|mivo not-a-font.ttf"
    "mivo-missing|mivo -gb absent.ttf"
    "mivo-listing|mivo sample.ttf -d"
    "mivo-would-replace|mivo-prep sample.ttf -o same.zen ; mivo same.zen"
    "prep-sample|mivo-prep sample.ttf"
    "prep-not-a-font|mivo-prep not-a-font.ttf absent.ttf"
    "prep-wrong-line|mivo-prep -o x.ttf a.ttf b.ttf"
    "prep-help|mivo-prep --help"
    "sheet-no-files|mivo-sheet sample.ttf"
    "sheet-wrong-line|mivo-sheet -s 2 sample.ttf"
    "sheet-help|mivo-sheet --help"
    "sheet-after-mivo|mivo sample.ttf ; mivo-sheet sample.ttf ; mivo-sheet sample.ttf --text 日本語A😀"
    "sheet-not-btron|mivo-sheet sample.ttf not-a-font.ttf"
    "btron-sample|mivo-btron sample.ttf not-a-font.ttf absent.ttf"
    "btron-wrong-line|mivo-btron -i x sample.ttf"
    "btron-help|mivo-btron --help"
    "mivo-two-fonts|mivo sample.ttf sample.ttf"
)
[ -r "$ipag" ] && cases+=("ipag-route|mivo ipag.ttf ; mivo-prep ipag.ttf --windows-forms ; mivo ipag-bt.ttf ; mivo-sheet ipag-bt.ttf")
[ -r "$uming" ] && cases+=("uming-route|mivo uming.ttc ; mivo-prep uming.ttc -i 2 ; mivo-prep uming.ttc -l"
                           "uming-btron|mivo-btron uming.ttc -o out")

# Runs a case's commands in folder $1 with the environment after it;
# writes each command's status, standard output and error beside.
run_case() {
    local dir=$1 commands=$2
    shift 2
    mkdir -p "$dir/files"
    cp "$source_dir/samples/sample.ttf" "$dir/files/"
    printf 'not a font at all\n' >"$dir/files/not-a-font.ttf"
    [ -r "$ipag" ] && cp "$ipag" "$dir/files/"
    [ -r "$uming" ] && cp "$uming" "$dir/files/"
    local n=0 command
    IFS=';' read -ra steps <<<"$commands"
    for command in "${steps[@]}"; do
        read -ra words <<<"$command"
        case ${words[0]} in
            mivo) words[0]=$mivo ;;
            mivo-prep) words[0]=$prep ;;
            mivo-sheet) words[0]=$sheet ;;
            mivo-btron) words[0]=$btron ;;
        esac
        (cd "$dir/files" && env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$@" "${words[@]}" \
            >"../out.$n" 2>"../err.$n"; echo $? >"../status.$n")
        n=$((n + 1))
    done
}

for entry in "${cases[@]}"; do
    name=${entry%%|*}
    commands=${entry#*|}
    run_case "$scratch/$name/en" "$commands" LC_ALL=C
    run_case "$scratch/$name/ja" "$commands" LANG=ja_JP.UTF-8
    en=$scratch/$name/en ja=$scratch/$name/ja
    for status in "$en"/status.*; do
        cmp -s "$status" "$ja/${status##*/}" || fail "$name: status $(cat "$status") in English, $(cat "$ja/${status##*/}") in Japanese"
    done
    diff -r "$en/files" "$ja/files" >/dev/null || fail "$name: the runs wrote different files"
    # Something was said in Japanese, where anything was said for people.
    if cat "$en"/err.* "$en"/out.* | grep -qv '^\* "[^"]*"$'; then
        cat "$ja"/err.* "$ja"/out.* | LC_ALL=C.UTF-8 grep -qP '[\x{3040}-\x{30FF}\x{4E00}-\x{9FFF}]' ||
            [ "$name" = mivo-sample ] || [ "$name" = mivo-sample-gb ] || [ "$name" = mivo-listing ] ||
            fail "$name: no Japanese in the Japanese run"
    fi
done

# mivo's standard output is as designed in every language.
for name in mivo-sample mivo-sample-gb mivo-unknown-option mivo-not-a-font mivo-missing mivo-listing mivo-two-fonts; do
    diff "$scratch/$name/en/out.0" "$scratch/$name/ja/out.0" >/dev/null || fail "$name: mivo's standard output differs"
done
diff "$scratch/mivo-would-replace/en/out.1" "$scratch/mivo-would-replace/ja/out.1" >/dev/null ||
    fail "mivo-would-replace: mivo's standard output differs"
grep -q '^# "same.zen": output would replace the font being read$' "$scratch/mivo-would-replace/ja/out.1" ||
    fail "mivo-would-replace: not mivo's own line"
grep -q '^mivo: 知らないオプション "-GB" です（-gb のことですか？）' "$scratch/mivo-unknown-option/ja/err.0" ||
    fail "mivo's advice on -GB is not in Japanese"
grep -qx 'mivo-prep: -o で名前を付けられるコピーは一つですが、フォントが 2 個与えられました' "$scratch/prep-wrong-line/ja/err.0" ||
    fail "mivo-prep's wrong command line is not in Japanese"

# LANGUAGE comes before the locale, except that the C locale is English.
"$mivo" "$scratch/absent.ttf" >/dev/null 2>&1
for setting in "LANGUAGE=ja LANG=en_US.UTF-8|ja" "LANGUAGE=en:ja LANG=ja_JP.UTF-8|en" "LANGUAGE=ja LC_ALL=C|en" \
               "LC_MESSAGES=ja_JP.UTF-8 LANG=C|ja" "LC_ALL=en_US.UTF-8 LANG=ja_JP.UTF-8|en" "LANG=fr_FR.UTF-8|en"; do
    read -ra vars <<<"${setting%|*}"
    said=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "${vars[@]}" "$mivo" "$scratch/absent.ttf" 2>&1 >/dev/null)
    case $said in
        *を読めません*) got=ja ;;
        *"cannot read"*) got=en ;;
        *) got="?: $said" ;;
    esac
    [ "$got" = "${setting#*|}" ] || fail "${setting%|*}: spoke $got, not ${setting#*|}"
done

[ $failed -eq 0 ] && echo "all language runs agree"
exit $((failed > 0))

#!/usr/bin/env bash
# Runs the bash completions of mivo, mivo-prep, mivo-sheet and mivo-btron the way bash
# does on Tab: each case sets the words typed, calls the command's
# completion function and compares the candidates it offers.
# Usage: completion_test.sh COMPLETIONS_DIR     (exit 77: bash-completion missing)
set -uo pipefail
dir=$(cd "$1" && pwd)
framework=/usr/share/bash-completion/bash_completion
if [ ! -r "$framework" ]; then
    echo "bash-completion is not installed ($framework)" >&2
    [ -n "${CI:-}" ] && exit 1
    exit 77
fi
# shellcheck disable=SC1090
source "$framework"
for command in mivo mivo-prep mivo-sheet mivo-btron; do
    # shellcheck disable=SC1090
    source "$dir/$command"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
mkdir fonts
touch Kiri.ttf ipag.TTF noto.Otf uming.ttc notes.txt kiri.zen KIRI.HAN kiri.zen.png ./-k.ttf ./-k.zen

fonts="fonts Kiri.ttf ipag.TTF noto.Otf uming.ttc -k.ttf"
# what | function | the words typed, the last one being completed | the candidates
cases=(
    "font first|_mivo|mivo ''|$fonts"
    "font by prefix|_mivo|mivo K|Kiri.ttf"
    "options after the font|_mivo|mivo Kiri.ttf ''|-d -gb -ksc"
    "option by prefix|_mivo|mivo Kiri.ttf -g|-gb"
    "nothing after the option|_mivo|mivo Kiri.ttf -d ''|"
    "long options first|_mivo|mivo --|--help --version"
    "nothing after --help|_mivo|mivo --help ''|"
    "prep: font first|_mivo_prep|mivo-prep ''|$fonts"
    "prep: long options first|_mivo_prep|mivo-prep -|--help --version"
    "prep: more fonts after the font|_mivo_prep|mivo-prep uming.ttc ''|$fonts"
    "prep: options after the font|_mivo_prep|mivo-prep uming.ttc -|-i -o --windows-forms -l"
    "prep: no -o after two fonts|_mivo_prep|mivo-prep uming.ttc Kiri.ttf -|-i --windows-forms -l"
    "prep: long option by prefix|_mivo_prep|mivo-prep uming.ttc --w|--windows-forms"
    "prep: --windows-forms once, not with -l|_mivo_prep|mivo-prep uming.ttc --windows-forms -|-i -o"
    "prep: member index is a number|_mivo_prep|mivo-prep uming.ttc -i ''|"
    "prep: -o after -i|_mivo_prep|mivo-prep uming.ttc -i 2 -|-o --windows-forms -l"
    "prep: -i after -o|_mivo_prep|mivo-prep uming.ttc -o u.ttf -|-i --windows-forms"
    "prep: no more fonts after -o|_mivo_prep|mivo-prep uming.ttc -o u.ttf ''|"
    "prep: copy name|_mivo_prep|mivo-prep uming.ttc -o ''|$fonts"
    "prep: -l takes -i only|_mivo_prep|mivo-prep uming.ttc -l -|-i"
    "prep: fonts after -l|_mivo_prep|mivo-prep uming.ttc -l K|Kiri.ttf"
    "prep: nothing after --help|_mivo_prep|mivo-prep --help ''|"
    "prep: only fonts after --|_mivo_prep|mivo-prep -i 1 -- -|-k.ttf"
    "prep: more fonts after --|_mivo_prep|mivo-prep -- -k.ttf ''|$fonts"
    "sheet: font first|_mivo_sheet|mivo-sheet ''|$fonts"
    "sheet: long options first|_mivo_sheet|mivo-sheet --v|--version"
    "sheet: BTRON files after the font|_mivo_sheet|mivo-sheet Kiri.ttf ''|fonts KIRI.HAN kiri.zen -k.zen"
    "sheet: the font after --|_mivo_sheet|mivo-sheet -s 12 -- -|-k.ttf"
    "sheet: BTRON files after -- and the font|_mivo_sheet|mivo-sheet -- -k.ttf -|-k.zen"
    "sheet: more BTRON files|_mivo_sheet|mivo-sheet Kiri.ttf kiri.zen k|kiri.zen"
    "sheet: size and text options|_mivo_sheet|mivo-sheet Kiri.ttf kiri.zen -|-s --text"
    "sheet: size is a number|_mivo_sheet|mivo-sheet Kiri.ttf -s ''|"
    "sheet: -s only once|_mivo_sheet|mivo-sheet Kiri.ttf -s 32 -|--text"
    "sheet: the text is the user's|_mivo_sheet|mivo-sheet Kiri.ttf --text ''|"
    "sheet: --text only once|_mivo_sheet|mivo-sheet Kiri.ttf --text abc -|-s"
    "sheet: long option by prefix|_mivo_sheet|mivo-sheet Kiri.ttf --t|--text"
    "sheet: nothing after --version|_mivo_sheet|mivo-sheet --version ''|"
    "btron: fonts first|_mivo_btron|mivo-btron ''|$fonts"
    "btron: long options first|_mivo_btron|mivo-btron --|--help --version"
    "btron: options after a font|_mivo_btron|mivo-btron uming.ttc -|-gb -ksc -i -o --no-windows-forms --"
    "btron: one mode|_mivo_btron|mivo-btron uming.ttc -gb -|-i -o --no-windows-forms --"
    "btron: more fonts|_mivo_btron|mivo-btron uming.ttc K|Kiri.ttf"
    "btron: -o takes a folder|_mivo_btron|mivo-btron uming.ttc -o ''|fonts"
    "btron: face index is a number|_mivo_btron|mivo-btron uming.ttc -i ''|"
    "btron: fonts only after --, one that begins with -|_mivo_btron|mivo-btron -- -|-k.ttf"
    "btron: nothing after --help|_mivo_btron|mivo-btron --help ''|"
)

failed=0
for entry in "${cases[@]}"; do
    IFS='|' read -r what function typed expected <<<"$entry"
    eval "COMP_WORDS=($typed)"
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | xargs)
    # shellcheck disable=SC2086 # one candidate a word
    want=$(printf '%s\n' $expected | LC_ALL=C sort | xargs)
    if [ "$got" != "$want" ]; then
        echo "FAIL $what: '$typed' offered [$got], expected [$want]"
        failed=$((failed + 1))
    fi
done
echo "${#cases[@]} cases, $failed failed"
[ "$failed" -eq 0 ]

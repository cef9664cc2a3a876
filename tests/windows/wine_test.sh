#!/usr/bin/env bash
# Runs the Windows zip's programs (scripts/package-windows built them with
# mingw-w64) under Wine against the Linux programs of the same tree: every
# case runs once in a folder of each build, and the folders must then hold
# the same bytes (printed lines with CR LF on Windows, LF on Linux); some
# cases give the Windows programs the same paths with backslashes. Then the
# cases only Windows has: Unicode names through the UTF-16 command line, drive letter
# paths, devices as inputs, the console and when it waits for Enter, a
# letter-case spelling of the font, targets another process holds open;
# the programs' import tables, the platform layer's own tests, and the zip
# (the one given, scripts/release's, or else scripts/package --windows's):
# its members, its programs, its page, its notices, and its README.txt's
# examples, run as it shows them.
# The wineserver stays up for the whole run and is shut down at the end.
# Without mingw-w64 or Wine the test is skipped, unless CI is set.
# Usage: tests/windows/wine_test.sh LINUX_BUILD_DIR [ZIP]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
linux_build=$(cd "${1:?usage: $0 LINUX_BUILD_DIR [ZIP]}" && pwd)
given_zip=${2:+$(realpath -m "$2")}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

wine=$(dpkg -L wine64 2>/dev/null | grep '/wine64$' | head -n 1 || true)
if [ -z "$wine" ] || ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
    [ -n "${CI:-}" ] && { echo "FAIL: mingw-w64 or Wine is missing (scripts/install-deps test)"; exit 1; }
    echo "skipped: mingw-w64 or Wine is not installed"
    exit 0
fi
wineserver=$(dirname "$wine")/wineserver

# The programs under test are the zip's, as a user unpacks them: the one
# given (scripts/release's), or else the one scripts/package --windows
# builds. The platform layer's tests (GoogleTest from its Debian sources)
# and the helper that holds a file are built here, warnings as errors.
if [ -n "$given_zip" ]; then
    zip=$given_zip
else
    echo "== scripts/package --windows" >&2
    zip=$("$root/scripts/package" --windows | tail -n 1)
fi
[ -f "$zip" ] || { echo "FAIL: no zip: ${given_zip:-scripts/package --windows built none}"; exit 1; }
unpacked=$root/build/wine-test-zip
rm -rf "$unpacked"
mkdir -p "$unpacked"
(cd "$unpacked" && unzip -q "$zip")
top=$unpacked/$(basename "$zip" .zip)

mingw=$root/build/test-mingw
echo "== mingw build of the platform layer's tests ($mingw)" >&2
cmake -S "$root" -B "$mingw" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-w64.cmake" -DMIVO_TESTS=OFF \
    -DMIVO_WERROR=ON -DMIVO_IO_TESTS=ON >/dev/null
cmake --build "$mingw" --target mivo_io_tests -j "${MIVO_JOBS:-$(nproc)}" >/dev/null
x86_64-w64-mingw32-g++-posix -std=c++20 -municode -static -O2 -Wall -Wextra -Werror \
    -o "$mingw/hold_open.exe" "$root/tests/windows/hold_open.cpp"

declare -A linux_program=([mivo]=$linux_build/src/mivo [mivo-prep]=$linux_build/src/prep/mivo-prep
                          [mivo-sheet]=$linux_build/src/sheet/mivo-sheet [mivo-btron]=$linux_build/src/route/mivo-btron)
declare -A windows_program=([mivo]=$top/mivo.exe [mivo-prep]=$top/mivo-prep.exe [mivo-sheet]=$top/mivo-sheet.exe
                            [mivo-btron]=$top/mivo-btron.exe)
programs=(mivo mivo-prep mivo-sheet mivo-btron)
for program in "${programs[@]}"; do
    [ -x "${linux_program[$program]}" ] || { echo "FAIL: no Linux $program in $linux_build"; exit 1; }
    [ -f "${windows_program[$program]}" ] || { echo "FAIL: no $program.exe in $(basename "$zip")"; exit 1; }
done

export WINEPREFIX=$root/build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
scratch=$root/build/wine-test
rm -rf "$scratch"
mkdir -p "$scratch/linux" "$scratch/windows" "$WINEPREFIX"
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$scratch" "$unpacked"' EXIT
# The first start sets the prefix up.
"$wine" "${windows_program[mivo]}" >/dev/null 2>&1 || true
drive_c=$WINEPREFIX/drive_c

# --- The import tables: only DLLs that every Windows has. ---------------
system_dlls='^(KERNEL32|msvcrt|ucrtbase|api-ms-win-crt-[a-z0-9-]+|USER32|SHELL32|ADVAPI32|GDI32|WS2_32)\.dll$'
for program in "${programs[@]}"; do
    dlls=$(x86_64-w64-mingw32-objdump -p "${windows_program[$program]}" | sed -n 's/^\s*DLL Name: //p' | sort -u)
    foreign=$(grep -viE "$system_dlls" <<<"$dlls" || true)
    if [ -n "$foreign" ]; then
        fail "$program.exe imports $(tr '\n' ' ' <<<"$foreign")"
    else
        pass "$program.exe imports only $(tr '\n' ' ' <<<"$dlls")"
    fi
done

# --- The platform layer's own tests, the Linux build's cases. ----------
if "$wine" "$mingw/tests/io/mivo_io_tests.exe" >"$scratch/io-tests" 2>&1; then
    pass "platform layer: $(grep -a '^\[  PASSED  \]' "$scratch/io-tests" | tr -d '\r')"
else
    fail "platform layer tests under Wine"
    grep -a -B3 -A8 'Failure\|FAILED' "$scratch/io-tests" | head -60
fi

# --- Cases run by both builds. ------------------------------------------
# case NAME SETUP PROGRAM ARG...: makes linux/NAME and windows/NAME, runs
# SETUP in each (a function, or :), then PROGRAM there with the ARGs;
# stdout, stderr and the exit status are kept beside the files.
cases=()
declare -A backslashed  # the cases whose Windows run was given backslashes
case_() {
    local name=$1 setup=$2 program=$3
    shift 3
    case_in . "$name" "$setup" "$program" "$@"
}
# case_in FOLDER NAME SETUP PROGRAM ARG...: the same, run in FOLDER of the
# case's folder (made by SETUP).
case_in() {
    local folder=$1 name=$2 setup=$3 program=$4
    shift 4
    cases+=("$name")
    local side
    for side in linux windows; do
        mkdir -p "$scratch/$side/$name"
        (cd "$scratch/$side/$name" && "$setup")
    done
    (cd "$scratch/linux/$name/$folder" && { "${linux_program[$program]}" "$@" >"$scratch/linux/$name/stdout" \
        2>"$scratch/linux/$name/stderr"; echo $? >"$scratch/linux/$name/status"; } || true)
    local windows_args=("$@")
    [ -n "${backslashed[$name]:-}" ] && windows_args=("${@//\//\\}")
    (cd "$scratch/windows/$name/$folder" && { "$wine" "${windows_program[$program]}" "${windows_args[@]}" \
        >"$scratch/windows/$name/stdout" 2>"$scratch/windows/$name/stderr"; echo $? >"$scratch/windows/$name/status"; } ||
        true)
}
# case_backslashed FOLDER NAME SETUP PROGRAM ARG...: case_in, with every /
# of the ARGs a backslash for Windows; its printed paths are compared
# with the backslashes read as slashes.
case_backslashed() {
    backslashed[$2]=1
    case_in "$@"
}

# The folders' files, fonts linked in left out.
listing() { (cd "$1" && find . -type f | sort); }

# same_case NAME: the two folders hold the same files with the same bytes,
# printed text with CR LF line ends on Windows.
same_case() {
    local name=$1 linux=$scratch/linux/$1 windows=$scratch/windows/$1 file problems=()
    if [ "$(listing "$linux")" != "$(listing "$windows")" ]; then
        problems+=("files differ: $(diff <(listing "$linux") <(listing "$windows") | grep '^[<>]' | tr '\n' ' ')")
    fi
    while read -r file; do
        [ -f "$windows/$file" ] || continue
        case $file in
        ./stdout | ./stderr)
            if [ -n "${backslashed[$name]:-}" ]; then
                cmp -s <(perl -pe 's/\n/\r\n/' "$linux/$file") <(tr '\\' / <"$windows/$file") || problems+=("$file differs")
            else
                cmp -s <(perl -pe 's/\n/\r\n/' "$linux/$file") "$windows/$file" || problems+=("$file differs")
            fi
            ;;
        *) cmp -s "$linux/$file" "$windows/$file" || problems+=("$file differs") ;;
        esac
    done < <(listing "$linux")
    if [ ${#problems[@]} -eq 0 ]; then
        compared=$((compared + 1))
    else
        mismatches=$((mismatches + 1))
        fail "$name: ${problems[*]}"
        sed -n 1,5p "$windows/stdout"
    fi
}

# Each test font, linked into each case's folder under a short name, with
# the mode its sheet is converted in.
sample=$root/samples/sample.ttf
fonts=("sample=$sample="
       "Konatu=/usr/share/fonts/truetype/konatu/Konatu.ttf="
       "gbsn00lp=/usr/share/fonts/truetype/arphic-gbsn00lp/gbsn00lp.ttf=-gb"
       "dotum=/usr/share/fonts/truetype/baekmuk/dotum.ttf=-ksc"
       "ipag=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf="
       "ipam=/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf="
       "uming=/usr/share/fonts/truetype/arphic/uming.ttc=-gb"
       "NotoSansCJK=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc=")
for entry in "${fonts[@]}"; do
    IFS== read -r name path sheet_mode <<<"$entry"
    if [ ! -f "$path" ]; then
        [ -n "${CI:-}" ] && fail "$name: $path is missing" || echo "skipped: $name ($path is missing)"
        continue
    fi
    file=$name.${path##*.}
    eval "link_$name() { ln -s '$path' '$file'; }"
    for mode in "" -gb -ksc -d; do
        case_ "mivo${mode}-$name" "link_$name" mivo "$file" $mode
    done
    index=() copy=$name-bt.ttf
    if [ "${path##*.}" = ttc ]; then
        index=(-i 1) copy=$name-1-bt.ttf
    fi
    case_ "prep-$name" "link_$name" mivo-prep "$file"
    case_ "prep-i${index[1]:-0}-$name" "link_$name" mivo-prep "$file" -i "${index[1]:-0}"
    case_ "prep-l-$name" "link_$name" mivo-prep "$file" -l
    # The sheets of the copy that converts, drawn from the BTRON files the
    # Linux programs write.
    eval "sheet_input_$name() { link_$name && '${linux_program[mivo-prep]}' '$file' ${index[*]} >/dev/null &&
                                '${linux_program[mivo]}' '$copy' $sheet_mode >/dev/null; }"
    case_ "sheet-$name" "sheet_input_$name" mivo-sheet "$copy"
done

# A Japanese folder and font: the printed name is the same UTF-8.
japanese_font() { mkdir -p フォント && cp "$sample" フォント/明朝.ttf; }
case_ mivo-japanese japanese_font mivo フォント/明朝.ttf
case_ prep-japanese japanese_font mivo-prep フォント/明朝.ttf -o フォント/明朝のコピー.ttf
japanese_sheet() { japanese_font && "${linux_program[mivo]}" フォント/明朝.ttf >/dev/null; }
case_ sheet-japanese japanese_sheet mivo-sheet フォント/明朝.ttf フォント/明朝.zen
# A text through the UTF-16 command line: kana, half-width katakana, a
# kanji the sample font lacks, Hangul, a character beyond the BMP.
case_ sheet-text japanese_sheet mivo-sheet フォント/明朝.ttf --text "あアｱA 亜 한 𠀋"
# mivo-sheet's other lines: another glyph size, a cut-off file, a missing one.
sample_converted() { cp "$sample" sample.ttf && "${linux_program[mivo]}" sample.ttf >/dev/null; }
case_ sheet-size-12 sample_converted mivo-sheet sample.ttf sample.han -s 12
cut_off_zen() { sample_converted && head -c 1000 sample.zen >cut.zen; }
case_ sheet-faults cut_off_zen mivo-sheet sample.ttf cut.zen missing.han
# Outputs that exist already are replaced whole.
stale_outputs() { cp "$sample" sample.ttf && head -c 20000 "$sample" >sample.zen && echo stale >sample.han &&
                  echo stale >sample-bt.ttf; }
case_ mivo-replaces stale_outputs mivo sample.ttf
case_ prep-replaces stale_outputs mivo-prep sample.ttf
# The same-file refusal, by name and through a hard link.
font_named_han() { cp "$sample" kiri.han; }
case_ mivo-same-name font_named_han mivo kiri.han
font_linked_as_zen() { cp "$sample" kiri.ttf && ln kiri.ttf kiri.zen; }
case_ mivo-same-link font_linked_as_zen mivo kiri.ttf
font_linked_as_copy() { cp "$sample" kiri.ttf && ln kiri.ttf kiri-bt.ttf; }
case_ prep-same-link font_linked_as_copy mivo-prep kiri.ttf
# Paths with backslashes on Windows, folders with dots, and ..\ from
# another folder: copies and pictures go beside their input, and the
# pictures' titles name the file only, so every byte is Linux's. mivo's
# own names keep the path up to its last dot, wherever that dot is.
dotted_folder() { mkdir -p fonts.d other && cp "$sample" fonts.d/kiri && cp "$sample" fonts.d/kiri.ttf; }
case_backslashed . prep-dotted-folder dotted_folder mivo-prep fonts.d/kiri
case_backslashed other prep-parent dotted_folder mivo-prep ../fonts.d/kiri
case_backslashed other mivo-parent dotted_folder mivo ../fonts.d/kiri.ttf
case_backslashed other mivo-parent-no-dot dotted_folder mivo ../fonts.d/kiri
dotted_sheet() { dotted_folder && "${linux_program[mivo]}" fonts.d/kiri.ttf >/dev/null; }
case_backslashed . sheet-dotted-folder dotted_sheet mivo-sheet fonts.d/kiri.ttf
case_backslashed other sheet-parent dotted_sheet mivo-sheet ../fonts.d/kiri.ttf ../fonts.d/kiri.han
# mivo-btron: a font, a family and a collection, each face's folder beside
# its font; a Japanese file name, and the same given with backslashes
# into a folder of -o.
link_family() { ln -s /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf ipag.ttf &&
                ln -s /usr/share/fonts/opentype/ipafont-mincho/ipam.ttf ipam.ttf; }
link_collection() { ln -s /usr/share/fonts/truetype/arphic/uming.ttc uming.ttc; }
link_sample() { ln -s "$sample" sample.ttf; }
case_ btron-font link_sample mivo-btron sample.ttf
case_ btron-family link_family mivo-btron ipag.ttf ipam.ttf
case_ btron-collection link_collection mivo-btron uming.ttc
case_ btron-japanese japanese_font mivo-btron フォント/明朝.ttf
case_backslashed . btron-backslash japanese_font mivo-btron フォント/明朝.ttf -o フォント/btron
case_ btron-usage : mivo-btron
# A CFF face goes through the copy with TrueType outlines, turned by the
# FreeType each edition carries into the same bytes.
if [ -f /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc ]; then
    case_ btron-cff link_NotoSansCJK mivo-btron NotoSansCJK.ttc -i 0
fi

# A folder given as the font, and the programs' usage.
folder() { mkdir -p fonts.d; }
case_ mivo-folder folder mivo fonts.d
case_ mivo-usage : mivo
case_ prep-usage : mivo-prep
case_ sheet-usage : mivo-sheet

compared=0 mismatches=0
for name in "${cases[@]}"; do same_case "$name"; done
pass "$compared of ${#cases[@]} runs gave the same files, lines and statuses on Windows as on Linux ($mismatches mismatches)"
# The runs did what they are for: both sides wrote these (so equal files
# are not two failures alike).
for made in prep-dotted-folder/fonts.d/kiri-bt.ttf prep-parent/fonts.d/kiri-bt.ttf mivo-parent/fonts.d/kiri.zen \
            mivo-parent-no-dot/fonts.zen sheet-dotted-folder/fonts.d/kiri.zen.png sheet-parent/fonts.d/kiri.han.png \
            mivo-sample/sample.zen mivo-gb-gbsn00lp/gbsn00lp.zen mivo-ksc-dotum/dotum.zen prep-ipag/ipag-bt.ttf \
            prep-i1-uming/uming-1-bt.ttf prep-i1-NotoSansCJK/NotoSansCJK-1-bt.ttf sheet-sample/sample-bt.zen.png \
            sheet-Konatu/Konatu-bt.han.png sheet-ipag/ipag-bt.zen.png sheet-NotoSansCJK/NotoSansCJK-1-bt.zen.png \
            sheet-dotum/dotum-bt.zen.png sheet-uming/uming-1-bt.zen.png sheet-japanese/フォント/明朝.zen.png mivo-japanese/フォント/明朝.zen \
            prep-japanese/フォント/明朝のコピー.ttf sheet-text/フォント/明朝.text.png \
            btron-font/mivoSample-Regular/mivoSample-Regular.zen btron-family/IPAMincho-Regular/IPAMincho-Regular.han \
            btron-collection/ARPLUMingTWMBE-Light/ARPLUMingTWMBE-Light.ttf \
            btron-japanese/フォント/mivoSample-Regular/mivoSample-Regular.ttf \
            btron-backslash/フォント/btron/mivoSample-Regular/mivoSample-Regular.zen; do
    [ -s "$scratch/windows/$made" ] || fail "no $made"
done
pngs=$(cd "$scratch/windows" && find . -name '*.png' | wc -l)
bytes=$(cd "$scratch/windows" && find . -type f -printf '%s\n' | awk '{ n += $1 } END { print n }')
pass "compared $bytes bytes in all, $pngs PNG pictures byte for byte"

# --- Cases only Windows has. --------------------------------------------
# run_windows FOLDER PROGRAM ARG...: prints the lines, LF ends, and the status.
run_windows() {
    local folder=$1 program=$2
    shift 2
    (cd "$folder" && { "$wine" "${windows_program[$program]}" "$@" 2>&1; echo "status $?"; } | tr -d '\r')
}
expect() {
    local what=$1 expected=$2 actual=$3
    if [ "$expected" = "$actual" ]; then pass "$what"; else fail "$what: got"$'\n'"$actual"; fi
}

# Backslashes, and a drive letter path: C:\フォント\明朝.ttf gives C:\フォント\明朝.zen.
mkdir -p "$scratch/windows/backslash/フォント" "$drive_c/フォント"
cp "$sample" "$scratch/windows/backslash/フォント/明朝.ttf"
expect 'mivo.exe フォント\明朝.ttf' $'* "フォント\\明朝.ttf"\n* cmap format 4\nstatus 0' \
    "$(run_windows "$scratch/windows/backslash" mivo 'フォント\明朝.ttf')"
cmp -s "$scratch/windows/backslash/フォント/明朝.zen" "$scratch/linux/mivo-japanese/フォント/明朝.zen" &&
    cmp -s "$scratch/windows/backslash/フォント/明朝.han" "$scratch/linux/mivo-japanese/フォント/明朝.han" ||
    fail 'mivo.exe フォント\明朝.ttf: the files differ from Linux'"'"'s'
rm -f "$drive_c/フォント"/明朝.*
cp "$sample" "$drive_c/フォント/明朝.ttf"
expect 'mivo.exe C:\フォント\明朝.ttf' $'* "C:\\フォント\\明朝.ttf"\n* cmap format 4\nstatus 0' \
    "$(run_windows "$scratch/windows" mivo 'C:\フォント\明朝.ttf')"
cmp -s "$drive_c/フォント/明朝.zen" "$scratch/linux/mivo-japanese/フォント/明朝.zen" ||
    fail 'C:\フォント\明朝.zen differs from Linux'"'"'s'
rm -rf "$drive_c/フォント"

# A console shows the names: Wine gives a program a console when it runs
# on a terminal (here script's), and turns what reaches the console into
# the terminal's UTF-8. Its escape sequences and the terminal's own CRs
# are dropped before comparing.
# Its input stays open and silent (a program that waited for Enter would
# wait until the guard of 60 s ends the run with status 124), or with
# CONSOLE_KEYS=enter gets a CR each second, as a user presses Enter.
on_console() {
    local keys=$scratch/console-keys
    rm -f "$keys"
    mkfifo "$keys"
    if [ "${CONSOLE_KEYS:-}" = enter ]; then
        (for _ in $(seq 90); do sleep 1; printf '\r'; done >"$keys") 2>/dev/null &
    else
        sleep 90 >"$keys" &
    fi
    local typist=$!
    # script runs the line with $SHELL, which CI may leave as dash
    SHELL=$(command -v bash) timeout 60 script -qec "$*" /dev/null <"$keys" | sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g' | tr -d '\r'
    echo "guard ${PIPESTATUS[0]}"
    kill "$typist" 2>/dev/null || true
    wait "$typist" 2>/dev/null || true
}
# Input from a file: the console shows the lines, and nothing waits.
expect 'a console shows the names mivo.exe prints' $'* "フォント\\明朝.ttf"\n* cmap format 4\nstatus 0\nguard 0' \
    "$(cd "$scratch/windows/backslash" &&
       on_console "'$wine' '${windows_program[mivo]}' 'フォント\\明朝.ttf' </dev/null; echo status \$?")"
# With a console for standard error only, standard output still gets
# the UTF-8 bytes, and the console shows standard error.
expect 'a console shows standard error while standard output goes into a file' \
    "$(cat "$scratch/linux/prep-usage/stderr")"$'\nstatus 2\nguard 0' \
    "$(cd "$scratch/windows/backslash" &&
       on_console "'$wine' '${windows_program[mivo]}' 'フォント\\明朝.ttf' >printed; '$wine' '${windows_program[mivo-prep]}' >/dev/null; echo status \$?")"
cmp -s <(printf '* "フォント\\明朝.ttf"\r\n* cmap format 4\r\n') "$scratch/windows/backslash/printed" ||
    fail "standard output into a file beside a console: not the UTF-8 lines"

# A console made for the program alone (as Explorer makes one for a font
# dropped onto the program): it ends with the prompt and waits for Enter.
# Run from cmd, which shares its console, or into a pipe, it never waits.
cp "$sample" "$scratch/windows/backslash/sample.ttf"
console_lines=$(cd "$scratch/windows/backslash" &&
    CONSOLE_KEYS=enter on_console "'$wine' '${windows_program[mivo]}' sample.ttf; echo status \$?")
expect 'a console of its own: the prompt, then Enter closes it' \
    $'* "sample.ttf"\n* cmap format 4\nPress Enter to close this window.\nstatus 0\nguard 0' \
    "$(grep -v '^$' <<<"$console_lines")"
expect 'from cmd: no prompt, no wait' $'* "sample.ttf"\n* cmap format 4\nstatus 0\nguard 0' \
    "$(cd "$scratch/windows/backslash" &&
       on_console "'$wine' cmd /c '${windows_program[mivo]}' sample.ttf; echo status \$?")"
expect 'output into a pipe: no prompt, no wait' $'* "sample.ttf"\n* cmap format 4\nstatus 0\nguard 0' \
    "$(cd "$scratch/windows/backslash" &&
       on_console "'$wine' '${windows_program[mivo]}' sample.ttf | cat; echo status \${PIPESTATUS[0]}")"

# In Japanese: Wine gives a program the interface language of its locale
# (LC_ALL; the locale need not be installed on the host). The programs
# speak Japanese, as the Linux ones do, on a pipe and on the console, and
# write the same files.
ja_folder=$scratch/windows/japanese
mkdir -p "$ja_folder" "$scratch/linux/japanese"
cp "$sample" "$ja_folder/sample.ttf"
cp "$sample" "$scratch/linux/japanese/sample.ttf"
run_linux_ja() {
    local program=$1
    shift
    (cd "$scratch/linux/japanese" && { LC_ALL=ja_JP.UTF-8 "${linux_program[$program]}" "$@" 2>&1; echo "status $?"; })
}
for words in "mivo absent.ttf" "mivo sample.ttf -GB" "mivo-prep" "mivo-prep sample.ttf" "mivo-sheet sample.ttf" \
             "mivo-btron" "mivo-btron --help" "mivo-btron absent.ttf"; do
    read -ra command <<<"$words"
    expect "$words in Japanese, as on Linux" "$(run_linux_ja "${command[@]}")" \
        "$(LC_ALL=ja_JP.UTF-8 run_windows "$ja_folder" "${command[@]}")"
done
grep -q 'を読めません' <<<"$(run_linux_ja mivo absent.ttf)" || fail 'mivo absent.ttf: the advice is not in Japanese'
for file in sample.zen sample.han sample-bt.ttf; do
    cmp -s "$ja_folder/$file" "$scratch/linux/japanese/$file" || fail "in Japanese: $file differs from Linux's"
done
# The console turns the lines into the terminal's characters by the locale
# itself, so it needs ja_JP.UTF-8 built (here into the scratch folder).
mkdir -p "$scratch/locale"
if localedef -i ja_JP -f UTF-8 "$scratch/locale/ja_JP.UTF-8" 2>/dev/null; then
    console_lines=$(cd "$ja_folder" && export LOCPATH=$scratch/locale LC_ALL=ja_JP.UTF-8 &&
        CONSOLE_KEYS=enter on_console "'$wine' '${windows_program[mivo-prep]}' sample.ttf; echo status \$?")
    expect 'a console of its own, in Japanese: the lines and the prompt' \
        "$(run_linux_ja mivo-prep sample.ttf | sed '$d')"$'\nEnter キーを押すと、このウィンドウを閉じます。\nstatus 0\nguard 0' \
        "$(grep -v '^$' <<<"$console_lines")"
else
    fail 'localedef cannot build ja_JP.UTF-8 (package locales)'
fi

# Devices are no fonts: each program refuses them at once.
cd "$scratch/windows/backslash"
expect 'mivo.exe NUL' $'* "NUL"\n# file open error(read)\nstatus 255' "$(timeout 60 "$wine" "${windows_program[mivo]}" NUL | tr -d '\r'; echo "status ${PIPESTATUS[0]}")"
expect 'mivo-prep.exe NUL' $'* "NUL"\n# file open error(read)\nstatus 1' "$(timeout 60 "$wine" "${windows_program[mivo-prep]}" NUL | tr -d '\r'; echo "status ${PIPESTATUS[0]}")"
"${linux_program[mivo]}" sample.ttf >/dev/null
expect 'mivo-sheet.exe NUL sample.zen' $'# "NUL": file open error(read)\nstatus 1' \
    "$(timeout 60 "$wine" "${windows_program[mivo-sheet]}" NUL sample.zen | tr -d '\r'; echo "status ${PIPESTATUS[0]}")"
expect 'mivo-sheet.exe sample.ttf CON' $'# "CON": file open error(read)\nstatus 1' \
    "$(timeout 60 "$wine" "${windows_program[mivo-sheet]}" sample.ttf CON | tr -d '\r'; echo "status ${PIPESTATUS[0]}")"
cd "$root"

# Drive letters: C:\fonts.d\kiri gets its copy beside it, and C:kiri.ttf
# (the current folder of drive C:) a picture titled kiri.ttf.
mkdir -p "$drive_c/fonts.d"
cp "$sample" "$drive_c/fonts.d/kiri"
linux_lines=$(cat "$scratch/linux/prep-dotted-folder/stdout")
expect 'mivo-prep.exe C:\fonts.d\kiri' "${linux_lines//fonts.d\/kiri/'C:\fonts.d\kiri'}"$'\nstatus 0' \
    "$(run_windows "$scratch/windows" mivo-prep 'C:\fonts.d\kiri')"
cmp -s "$drive_c/fonts.d/kiri-bt.ttf" "$scratch/linux/prep-dotted-folder/fonts.d/kiri-bt.ttf" ||
    fail 'C:\fonts.d\kiri-bt.ttf differs from Linux'"'"'s copy'
rm -rf "$drive_c/fonts.d"
mkdir -p "$scratch/linux/drive-sheet"
(cd "$scratch/linux/drive-sheet" && cp "$sample" kiri.ttf && "${linux_program[mivo]}" kiri.ttf >/dev/null &&
    "${linux_program[mivo-sheet]}" kiri.ttf >/dev/null && cp kiri.ttf kiri.zen kiri.han "$drive_c/")
run_windows "$scratch/windows" mivo-sheet C:kiri.ttf >/dev/null
cmp -s "$drive_c/kiri.zen.png" "$scratch/linux/drive-sheet/kiri.zen.png" &&
    cmp -s "$drive_c/kiri.han.png" "$scratch/linux/drive-sheet/kiri.han.png" &&
    pass 'mivo-sheet.exe C:kiri.ttf: the pictures are Linux'"'"'s' || fail 'mivo-sheet.exe C:kiri.ttf: the pictures differ from Linux'"'"'s'
rm -f "$drive_c"/kiri.*

# The font spelt in other letters: KIRI.ZEN is kiri.zen, which is the font.
mkdir -p "$scratch/windows/letter-case"
cp "$sample" "$scratch/windows/letter-case/kiri.zen"
expect 'mivo.exe KIRI.ZEN refuses to replace kiri.zen' \
    $'* "KIRI.ZEN"\n* cmap format 4\n# "KIRI.zen": output would replace the font being read\nstatus 255' \
    "$(run_windows "$scratch/windows/letter-case" mivo KIRI.ZEN)"
cmp -s "$sample" "$scratch/windows/letter-case/kiri.zen" || fail "KIRI.ZEN: the font was changed"

# Outputs that Windows would write under another name (x.ttf. as x.ttf),
# into the font's own data (a stream), or into a device: each refused
# with the write error and its reason, the font kept, nothing written.
names_folder=$scratch/windows/output-names
mkdir -p "$names_folder"
cp "$sample" "$names_folder/sample.ttf"
prep_lines=$(sed '/^\* wrote/d' "$scratch/linux/prep-sample/stdout")
for target in 'x.ttf.' 'x.ttf ' 'sample.ttf::$DATA' 'sample.ttf:hidden'; do
    expect "mivo-prep.exe -o \"$target\" is refused" \
        "$prep_lines"$'\n# "'"$target"$'": file write error: Invalid argument\nstatus 1' \
        "$(run_windows "$names_folder" mivo-prep sample.ttf -o "$target")"
done
expect 'mivo-prep.exe -o NUL is refused' "$prep_lines"$'\n# "NUL": file write error: Not a regular file\nstatus 1' \
    "$(run_windows "$names_folder" mivo-prep sample.ttf -o NUL)"
cmp -s "$sample" "$names_folder/sample.ttf" || fail "output names: the font was changed"
[ "$(ls "$names_folder")" = sample.ttf ] && pass "output names: nothing written" || fail "output names: left $(ls "$names_folder" | tr '\n' ' ')"
# One font by two spellings: the second copy would replace the first.
two_lines=$(run_windows "$names_folder" mivo-prep sample.ttf SAMPLE.TTF)
expect 'mivo-prep.exe sample.ttf SAMPLE.TTF writes one copy' \
    $'# "SAMPLE-bt.ttf": output would replace a file this run wrote before\nstatus 1\n1' \
    "$(tail -n 2 <<<"$two_lines")"$'\n'"$(grep -c '^\* wrote' <<<"$two_lines")"

# A target another process holds open without sharing: the write error,
# the old bytes kept, no temporary file left.
# held PROGRAM TARGET ARG...: runs PROGRAM while hold_open.exe holds TARGET.
held() {
    local program=$1 target=$2
    shift 2
    rm -f ready release
    "$wine" "$mingw/hold_open.exe" "$target" ready release &
    local holder=$! waited=0
    while [ ! -e ready ] && [ $waited -lt 200 ]; do sleep 0.05; waited=$((waited + 1)); done
    { "$wine" "${windows_program[$program]}" "$@" 2>&1; echo "status $?"; } | tr -d '\r'
    touch release
    wait "$holder" || true
    rm -f ready release
}
held_folder=$scratch/windows/held
mkdir -p "$held_folder"
cp "$sample" "$held_folder/sample.ttf"
echo "an older sample.zen" >"$held_folder/sample.zen"
echo "an older copy" >"$held_folder/sample-bt.ttf"
echo "an older picture" >"$held_folder/sample.han.png"
cd "$held_folder"
expect 'mivo.exe: a target held open gives the write error' \
    $'* "sample.ttf"\n* cmap format 4\n# "sample.zen": file open error(write)\nmivo: cannot write "sample.zen": Permission denied\nstatus 255' \
    "$(held mivo sample.zen sample.ttf)"
expect 'mivo-prep.exe: a target held open gives the write error' \
    "$(sed '/^\* wrote/d' "$scratch/linux/prep-sample/stdout")"$'\n# "sample-bt.ttf": file write error: Permission denied\nstatus 1' \
    "$(held mivo-prep sample-bt.ttf sample.ttf)"
sheet_lines=$(held mivo-sheet sample.han.png sample.ttf sample.han)
expect 'mivo-sheet.exe: a target held open gives the write error' \
    $'# "sample.han.png": file open error(write): Permission denied\nstatus 1' "$(tail -n 2 <<<"$sheet_lines")"
cd "$root"
[ "$(cat "$held_folder/sample.han.png")" = "an older picture" ] || fail "a held picture lost its bytes"
[ "$(cat "$held_folder/sample.zen")" = "an older sample.zen" ] && [ "$(cat "$held_folder/sample-bt.ttf")" = "an older copy" ] ||
    fail "a held target lost its bytes"
cmp -s "$held_folder/sample.han" "$scratch/linux/mivo-sample/sample.han" || fail "held: sample.han was not written"
leftovers=$(cd "$held_folder" && ls | grep -v -x -e sample.ttf -e sample.zen -e sample.han -e sample-bt.ttf -e sample.han.png || true)
[ -z "$leftovers" ] && pass "held: no temporary file left" || fail "held: left $leftovers"

# --- Advice pasted into cmd. -------------------------------------------
# Each command that mivo.exe advises is typed into cmd (its input a pipe,
# as a user pastes at the prompt), with the programs on PATH, in the
# font's folder: it must write the files it names there and nothing else.
# A name that cmd changes even in quotes gets no command, only words.
paste_bin=$drive_c/paste-bin
mkdir -p "$paste_bin"
cp "${windows_program[mivo]}" "${windows_program[mivo-prep]}" "$paste_bin/"
# pasted FOLDER COMMAND EXPECTED_FILES...: the folder holds exactly these
# files once cmd has run COMMAND there.
pasted() {
    local folder=$1 command=$2
    shift 2
    (cd "$folder" && printf '%s\r\nexit\r\n' "$command" | WINEPATH='C:\paste-bin' timeout 120 "$wine" cmd >/dev/null 2>&1) ||
        true
    local got expected
    got=$(cd "$folder" && find . -type f | LC_ALL=C sort)
    expected=$(printf './%s\n' "$@" | LC_ALL=C sort)
    expect "cmd ran: $command" "$expected" "$got"
}
ipag=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
paste_folder=$drive_c/paste
if [ -f "$ipag" ]; then
    for stem in 'my f&o^n(t)' "it's;a,b=c" '-k'; do
        rm -rf "$paste_folder" && mkdir -p "$paste_folder" && cp "$ipag" "$paste_folder/$stem.ttf"
        advice=$(cd "$paste_folder" && "$wine" "${windows_program[mivo]}" "$stem.ttf" -gb 2>&1 >/dev/null | tr -d '\r' || true)
        prep=${advice#mivo: } && prep=${prep%% writes *}
        next=${advice##*that mivo converts: }
        [[ $prep == mivo-prep\ * && $next == mivo\ *\ -gb ]] || fail "$stem.ttf: no commands in: $advice"
        pasted "$paste_folder" "$prep" "$stem.ttf" "$stem-bt.ttf"
        pasted "$paste_folder" "$next" "$stem.ttf" "$stem-bt.ttf" "$stem-bt.zen"
    done
    for stem in '%PATH%' 'bang!'; do
        rm -rf "$paste_folder" && mkdir -p "$paste_folder" && cp "$ipag" "$paste_folder/$stem.ttf"
        expect "$stem.ttf: named in words, no command" \
            "mivo: mivo-prep writes \"$stem-bt.ttf\" from \"$stem.ttf\", a copy of this font that mivo converts (no command is shown: a shell would not pass the name as it is)" \
            "$(cd "$paste_folder" && "$wine" "${windows_program[mivo]}" "$stem.ttf" 2>&1 >/dev/null | tr -d '\r')"
    done
else
    [ -n "${CI:-}" ] && fail "advice pasted into cmd: $ipag is missing" || echo "skipped: advice pasted into cmd ($ipag is missing)"
fi
# "mivo -gb FONT": the command that puts the font first.
rm -rf "$paste_folder" && mkdir -p "$paste_folder" && cp "$sample" "$paste_folder/-a b&c.ttf"
advice=$(cd "$paste_folder" && "$wine" "${windows_program[mivo]}" -gb '-a b&c.ttf' 2>&1 >/dev/null | tr -d '\r' || true)
expect 'mivo.exe -gb "-a b&c.ttf": the font comes first' \
    'mivo: cannot read "-gb": No such file or directory; the font comes first: mivo ".\-a b&c.ttf" -gb' "$advice"
pasted "$paste_folder" "${advice##*the font comes first: }" '-a b&c.ttf' '-a b&c.zen'
rm -rf "$paste_folder" "$paste_bin"

# --- The zip, as a user unpacks it. ---------------------------------------
# The text files of the zip, less the byte order mark and the CRs.
zip_text() { sed '1s/^\xef\xbb\xbf//; s/\r$//' "$1"; }

# check_readme_examples README PROGRAMS_FOLDER: README.txt's examples are
# what the programs print. Each "    C:\FOLDER> COMMAND" line is run by cmd
# in that folder of the Wine prefix, the programs on PATH, in the order of
# the text, and prints the indented lines under it ("    ..." stands for
# any lines); a PowerShell one ("PS C:\FOLDER> ") is run the same way when
# cmd reads it alike. The synopses are the programs' usage lines, and a font
# dropped onto a program in Explorer (its path the one argument) gives the
# files the text names, beside it.
check_readme_examples() {
    local readme=$1 programs=$2 lines n i line ps folder command expected actual ran=0 skipped=0
    local fonts=$drive_c/fonts font prompt='^    (PS )?C:\\([^>]*)> (.*)$' failed_before=$failures
    rm -rf "$fonts" "$drive_c/mivo"
    mkdir -p "$fonts" "$drive_c/mivo"
    cp "$programs"/*.exe "$drive_c/mivo/"
    cp "$sample" "$fonts/"
    for font in /usr/share/fonts/truetype/baekmuk/dotum.ttf /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf \
                /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc /usr/share/fonts/truetype/konatu/Konatu.ttf \
                /usr/share/fonts/truetype/arphic/uming.ttc; do
        if [ ! -f "$font" ]; then
            [ -n "${CI:-}" ] && fail "README.txt's examples: $font is missing" || echo "skipped: README.txt's examples ($font is missing)"
            return 0
        fi
        cp "$font" "$fonts/"
    done
    mapfile -t lines < <(zip_text "$readme")
    n=${#lines[@]}
    i=0
    while [ "$i" -lt "$n" ]; do
        line=${lines[$i]}
        i=$((i + 1))
        [[ $line =~ $prompt ]] || continue
        ps=${BASH_REMATCH[1]} folder=${BASH_REMATCH[2]} command=${BASH_REMATCH[3]}
        expected=()
        while [ "$i" -lt "$n" ] && [[ ${lines[$i]} == '    '* && ! ${lines[$i]} =~ $prompt ]]; do
            expected+=("${lines[$i]#    }")
            i=$((i + 1))
        done
        if [ -n "$ps" ] && [[ $command == *[\;\$\{]* ]]; then
            skipped=$((skipped + 1))
            continue
        fi
        actual=$(cd "$drive_c/${folder//\\//}" && WINEPATH='C:\mivo' "$wine" cmd /c "$command" 2>&1 | tr -d '\r' | expand ||
            true)
        ran=$((ran + 1))
        if ! same_lines "$actual" "${expected[@]}"; then
            fail "README.txt: ${ps}C:\\$folder> $command printed other lines:"
            sed 's/^/    /' <<<"$actual"
        fi
    done
    [ "$ran" -gt 0 ] || fail "README.txt: no example found"
    for program in mivo-btron mivo-prep mivo-sheet; do
        while read -r usage; do
            grep -qxF "    $usage" <(zip_text "$readme") || fail "README.txt lacks $program's synopsis line: $usage"
        done < <("$wine" "$drive_c/mivo/$program.exe" --help | tr -d '\r' | sed -n 's/^usage: //p; s/^ \{7\}\('"$program"' \)/\1/p')
    done
    # Dropped in Explorer: the fonts' whole paths, the programs' folder
    # current. One font, then its copy onto mivo; a collection; two at once.
    mkdir -p "$fonts/drop" "$fonts/drop2"
    cp "$fonts/ipag.ttf" "$fonts/uming.ttc" "$fonts/drop/"
    cp "$fonts/ipag.ttf" "$fonts/uming.ttc" "$fonts/drop2/"
    (cd "$drive_c/mivo" && "$wine" mivo-prep.exe 'C:\fonts\drop\ipag.ttf' && "$wine" mivo.exe 'C:\fonts\drop\ipag-bt.ttf' &&
        "$wine" mivo-prep.exe 'C:\fonts\drop\uming.ttc' &&
        "$wine" mivo-prep.exe 'C:\fonts\drop2\ipag.ttf' 'C:\fonts\drop2\uming.ttc') >/dev/null 2>&1 ||
        fail "README.txt: a dropped font failed"
    local copies="ipag-bt.ttf ipag.ttf uming-0-bt.ttf uming-1-bt.ttf uming-2-bt.ttf uming-3-bt.ttf uming.ttc"
    [ "$(cd "$fonts/drop" && echo *)" = "ipag-bt.han ${copies/ipag-bt.ttf/ipag-bt.ttf ipag-bt.zen}" ] ||
        fail "README.txt: dropped fonts gave $(cd "$fonts/drop" && echo *)"
    [ "$(cd "$fonts/drop2" && echo *)" = "$copies" ] || fail "README.txt: two fonts dropped at once gave $(cd "$fonts/drop2" && echo *)"
    # A font and a collection dropped at once onto mivo-btron: a folder per
    # face beside them.
    mkdir -p "$fonts/drop3"
    cp "$fonts/ipag.ttf" "$fonts/uming.ttc" "$fonts/drop3/"
    (cd "$drive_c/mivo" && "$wine" mivo-btron.exe 'C:\fonts\drop3\ipag.ttf' 'C:\fonts\drop3\uming.ttc') >/dev/null 2>&1 ||
        fail "README.txt: fonts dropped onto mivo-btron.exe failed"
    local folders="ARPLUMingCN-Light ARPLUMingHK-Light ARPLUMingTW-Light ARPLUMingTWMBE-Light IPAGothic-Regular ipag.ttf uming.ttc"
    [ "$(cd "$fonts/drop3" && echo *)" = "$folders" ] ||
        fail "README.txt: fonts dropped onto mivo-btron.exe gave $(cd "$fonts/drop3" && echo *)"
    [ "$failures" -eq "$failed_before" ] && pass "README.txt: $ran examples print what it shows ($skipped PowerShell-only" \
        "ones not run), its synopses are the programs', dropped fonts give the files it names"
    return 0
}

# same_lines ACTUAL EXPECTED_LINE...: ACTUAL's lines are the expected ones;
# one "..." line stands for any lines, none included.
same_lines() {
    local actual=$1 head=() tail=() seen=0 have line
    shift
    for line in "$@"; do
        if [ "$line" = ... ]; then seen=1
        elif [ "$seen" -eq 0 ]; then head+=("$line")
        else tail+=("$line")
        fi
    done
    if [ "$seen" -eq 0 ]; then
        [ "$actual" = "$(printf '%s\n' "${head[@]}")" ]
        return
    fi
    mapfile -t have <<<"$actual"
    [ ${#have[@]} -ge $((${#head[@]} + ${#tail[@]})) ] &&
        [ "$(printf '%s\n' "${have[@]:0:${#head[@]}}")" = "$(printf '%s\n' "${head[@]}")" ] &&
        { [ ${#tail[@]} -eq 0 ] || [ "$(printf '%s\n' "${have[@]: -${#tail[@]}}")" = "$(printf '%s\n' "${tail[@]}")" ]; }
}

# check_notices FILE: the zip's notices hold FreeType's credit, and the
# license of each library the programs hold, word for word as the source
# package (or, for GCC's runtime exception, the compiler's copyright file)
# has it.
check_notices() {
    local notices file missing=0 compiler=x86_64-w64-mingw32-g++-posix package grant
    [ "$(head -c 3 "$1" | od -An -tx1 | xargs)" = "ef bb bf" ] || fail "$(basename "$1"): no byte order mark"
    notices=$(zip_text "$1")
    grep -qE '^Portions of this software are copyright © [0-9]{4} The FreeType Project \(www\.freetype\.org\)\. All rights reserved\.$' \
        <<<"$notices" || { fail "$(basename "$1"): no FreeType credit with its year"; missing=1; }
    declare -A source
    while read -r name dir _; do source[$name]=$dir; done < \
        <("$root/scripts/third-party-sources" "$root/build/third-party/src" freetype png zlib mingw 2>/dev/null)
    for file in "${source[freetype]}/docs/FTL.TXT" "${source[freetype]}/src/bdf/README" "${source[png]}/LICENSE" \
                "${source[zlib]}/LICENSE" "${source[mingw]}/COPYING.MinGW-w64-runtime/COPYING.MinGW-w64-runtime.txt" \
                "${source[mingw]}/mingw-w64-libraries/winpthreads/COPYING"; do
        text=$(<"$file")
        # A README holds its licence among other things: its first licence paragraph.
        [[ $file == */README ]] && text=$(awk '/^Permission is hereby granted/ { on = 1 } on && /^$/ { exit } on' "$file")
        [ -n "$text" ] && [[ $notices == *"$text"* ]] || { fail "$(basename "$1") lacks the text of $file"; missing=1; }
    done
    package=$(dpkg -S "$(realpath "$("$compiler" -print-file-name=libgcc.a)")" | cut -d: -f1 | head -n 1)
    grant=$(sed -n '/^1\. Grant of Additional Permission\./,/consistent with the licensing of the Independent Modules\./p' \
        "/usr/share/doc/$package/copyright")
    [ -n "$grant" ] && [[ $notices == *"$grant"* ]] ||
        { fail "$(basename "$1") lacks the GCC Runtime Library Exception of $package"; missing=1; }
    if [ "$missing" -eq 0 ]; then
        pass "$(basename "$1") ($(stat -c %s "$1") bytes): FreeType's credit, the licenses of FreeType, libpng," \
            "zlib, the mingw-w64 runtime and winpthreads, GCC's runtime exception"
    fi
}

echo "== the zip" >&2
missing=()
for member in mivo.exe mivo-prep.exe mivo-sheet.exe mivo-btron.exe README.txt README-ja.txt LICENSE.txt \
              THIRD-PARTY-NOTICES.txt mivo.html mivo-manual.html mivo-prep-manual.html mivo-sheet-manual.html \
              mivo-btron-manual.html; do
    [ -s "$top/$member" ] || missing+=("$member")
done
[ ${#missing[@]} -eq 0 ] || fail "the zip lacks ${missing[*]}"
# Explorer shows names without their folders, and Windows ignores case.
shared=$(cd "$unpacked" && find . -type f -printf '%f\n' | tr '[:upper:]' '[:lower:]' | sort | uniq -d)
[ -z "$shared" ] || fail "names that two members of the zip share: $shared"
[ "$(find "$unpacked" -mindepth 1 -maxdepth 1 -printf '%f\n')" = "$(basename "$zip" .zip)" ] ||
    fail "the zip does not hold one folder, $(basename "$zip" .zip)"
for text in README.txt README-ja.txt LICENSE.txt THIRD-PARTY-NOTICES.txt; do
    [ -f "$top/$text" ] && grep -q $'[^\r]$' "$top/$text" && fail "$text: a line without CR LF"
done
# The Japanese README: UTF-8 that Notepad knows by its byte order mark.
if [ -f "$top/README-ja.txt" ]; then
    [ "$(head -c 3 "$top/README-ja.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
        fail "README-ja.txt does not start with the byte order mark EF BB BF"
    iconv -f UTF-8 -t UTF-8 "$top/README-ja.txt" >/dev/null 2>&1 || fail "README-ja.txt is not valid UTF-8"
fi
check_notices "$top/THIRD-PARTY-NOTICES.txt"
check_readme_examples "$top/README.txt" "$top"
for manual in mivo mivo-prep mivo-sheet mivo-btron; do
    grep -q '^<!DOCTYPE html>' "$top/$manual-manual.html" && grep -qi "<title>$manual(1)" "$top/$manual-manual.html" ||
        fail "$manual-manual.html is not $manual's manual page"
done
# The page as scripts/web built it; a release's dist/ holds the same.
page=$(dirname "$zip")/mivo.html
[ -f "$page" ] || page=$root/build/web/mivo.html
cmp -s "$top/mivo.html" "$page" || fail "the zip's mivo.html is not the page $page"
grep -q 'id="font"' "$top/mivo.html" || fail "the zip's mivo.html is not the page"
# The zip's programs, and the Linux ones, on the sample font.
for side in windows linux; do
    mkdir -p "$unpacked/$side"
    cp "$sample" "$unpacked/$side/sample.ttf"
done
(cd "$unpacked/windows" && "$wine" "$top/mivo.exe" sample.ttf && "$wine" "$top/mivo-prep.exe" sample.ttf &&
    "$wine" "$top/mivo-sheet.exe" sample.ttf && "$wine" "$top/mivo-btron.exe" sample.ttf) >/dev/null ||
    fail "the zip's programs failed on the sample font"
(cd "$unpacked/linux" && "${linux_program[mivo]}" sample.ttf && "${linux_program[mivo-prep]}" sample.ttf &&
    "${linux_program[mivo-sheet]}" sample.ttf && "${linux_program[mivo-btron]}" sample.ttf) >/dev/null
diff -r "$unpacked/linux" "$unpacked/windows" >/dev/null || fail "the zip's programs: files differ from Linux's"
pass "$(basename "$zip") ($(stat -c %s "$zip") bytes): its programs convert, copy and draw the sample font, and make its folder"

echo "$failures failures"
[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# Builds the Debian package (scripts/package, lintian included), or takes
# the one given (scripts/release's, which scripts/package built), extracts
# it with dpkg -x into a temporary folder and runs each program from there
# on the sample font: mivo converts it, mivo-prep copies it, mivo-sheet
# draws the converted files, mivo-btron makes its folder. Checks its Built-Using field, and that every
# program has its manual page, compressed, and its bash completion, where
# bash-completion finds it.
# A companion missing from the package fails the test when CI is set or
# its sources are in the tree; otherwise it is reported and passed over.
# Usage: tests/package_test.sh [DEB]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if [ $# -gt 0 ]; then
    deb=$(realpath -m "$1")
    [ -f "$deb" ] || { echo "FAIL: no package $deb"; exit 1; }
    version=$(dpkg-deb -f "$deb" Version)
    pass "$(basename "$deb"), version $version, as scripts/package built it (lintian included)"
else
    # scripts/package prints lintian's report, then the package's path.
    status=0
    "$root/scripts/package" >"$scratch/package" || status=$?
    cat "$scratch/package"
    deb=$(tail -n 1 "$scratch/package")
    if [ "$status" -ne 0 ] || [ ! -f "$deb" ]; then
        echo "FAIL: scripts/package: no package, or lintian reports an error"
        exit 1
    fi
    version=$(dpkg-deb -f "$deb" Version)
    pass "built $(basename "$deb"), version $version; lintian reports no error"
fi

# mivo and mivo-prep are linked statically: Built-Using names the source
# package, at its exact version, of the C library and of the C++ runtime.
built_using=$(dpkg-deb -f "$deb" Built-Using)
for library in libc.a libstdc++.a; do
    file=$(realpath "$(c++ -print-file-name=$library)")
    source=$(dpkg-query -W -f='${source:Package} (= ${source:Version})' "$(dpkg -S "$file" | cut -d: -f1 | head -n 1)")
    [[ ", $built_using," == *", $source,"* ]] || fail "Built-Using lacks $source, the source of $library: '$built_using'"
done
pass "Built-Using: $built_using"

# mivo-prep and mivo-btron hold FreeType, libpng, zlib and Brotli: the
# copyright file carries each one's copyright and license text.
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/mivo/copyright)
for notice in 'Files: libfreetype.a' 'License: FTL' 'The FreeType Project LICENSE' 'Files: libpng16.a' 'License: libpng' \
    'Files: libz.a' 'License: Zlib' 'Files: libbrotlidec.a' 'License: MIT' 'License: Expat'; do
    grep -qF -- "$notice" <<<"$copyright" || fail "the copyright file lacks '$notice'"
done
pass "the copyright file carries the notices of the libraries linked in"

pkg=$scratch/root
dpkg -x "$deb" "$pkg"
bin=$pkg/usr/bin
share=$pkg/usr/share

if dpkg-deb -c "$deb" | awk '{print $6}' | grep -q '^\./usr/local'; then
    fail "the package installs under /usr/local"
fi

# check_docs PROGRAM: its manual page is gzip-compressed and man finds and
# renders it in the package's tree (in a UTF-8 locale: the pages show
# Japanese file names); its completion is in the package.
check_docs() {
    local program=$1 page=$share/man/man1/$1.1.gz
    if [ ! -f "$page" ]; then
        fail "$program: no manual page usr/share/man/man1/$program.1.gz"
    elif ! gzip -t "$page" 2>/dev/null; then
        fail "$program: manual page is not gzip-compressed"
    elif ! LC_ALL=C.UTF-8 MANWIDTH=80 man -M "$share/man" "$program" >"$scratch/page" 2>"$scratch/page-errors" ||
         [ -s "$scratch/page-errors" ] || ! grep -q '^NAME' "$scratch/page"; then
        fail "$program: man does not find or render its page cleanly"
        cat "$scratch/page-errors"
    else
        pass "$program: manual page compressed, found by man and rendered"
    fi
    [ -f "$share/bash-completion/completions/$program" ] ||
        fail "$program: no completion in usr/share/bash-completion/completions"
}

# A statically linked program has no dynamic section.
check_static() {
    if readelf -d "$bin/$1" 2>/dev/null | grep -q 'no dynamic section'; then
        pass "$1: statically linked"
    else
        fail "$1: not statically linked"
    fi
}

# present PROGRAM SOURCE_FOLDER: whether it is in the package; a missing
# companion is a failure when CI is set or its sources are in the tree.
present() {
    [ -x "$bin/$1" ] && return 0
    if [ -n "${CI:-}" ] || [ -f "$root/src/$2/CMakeLists.txt" ]; then
        fail "$1 is not in the package"
    else
        echo "skipped: $1 is not in the package (src/$2 is not in this tree)"
    fi
    return 1
}

# run_ok WHAT COMMAND...: the command ends with status 0.
run_ok() {
    local what=$1 status=0
    shift
    "$@" >"$scratch/out" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        fail "$what: status $status"
        sed 's/^/    /' "$scratch/out"
        return 1
    fi
}

work=$scratch/work
mkdir "$work"
cp "$root/samples/sample.ttf" "$work/"
cd "$work"

# mivo: the default conversion, byte counts and header, and its page.
check_docs mivo
check_static mivo
if run_ok "mivo sample.ttf" "$bin/mivo" sample.ttf; then
    if [ "$(cat "$scratch/out")" = $'* "sample.ttf"\n* cmap format 4' ] &&
       [ "$(stat -c %s sample.han)" = 1040 ] && [ "$(stat -c %s sample.zen)" = 15932 ] &&
       [ "$(od -An -tx1 -N4 sample.zen | xargs)" = "21 00 c6 60" ]; then
        pass "mivo converts the sample font"
    else
        fail "mivo: unexpected output"
        cat "$scratch/out"
    fi
fi
"$bin/mivo" >"$scratch/out" 2>&1 || true
grep -q '^version 0.018' "$scratch/out" || fail "mivo: usage text without its version line"

# mivo-prep: the copy converts to the same BTRON files as the font itself.
if present mivo-prep prep; then
    check_docs mivo-prep
    check_static mivo-prep
    run_ok "mivo-prep --version" "$bin/mivo-prep" --version &&
        { grep -qF "$version" "$scratch/out" || fail "mivo-prep --version does not print $version"; }
    if run_ok "mivo-prep sample.ttf" "$bin/mivo-prep" sample.ttf && [ -f sample-bt.ttf ] &&
       run_ok "mivo sample-bt.ttf" "$bin/mivo" sample-bt.ttf; then
        if cmp -s sample.zen sample-bt.zen && cmp -s sample.han sample-bt.han; then
            pass "mivo-prep: its copy converts to the same files"
        else
            fail "mivo-prep: the copy converts to other files"
        fi
    fi
fi

# mivo-sheet: a PNG picture of each converted file.
if present mivo-sheet sheet; then
    check_docs mivo-sheet
    run_ok "mivo-sheet --version" "$bin/mivo-sheet" --version &&
        { grep -qF "$version" "$scratch/out" || fail "mivo-sheet --version does not print $version"; }
    depends=$(dpkg-deb -f "$deb" Depends)
    [[ $depends == *libfreetype* && $depends == *libpng* ]] ||
        fail "package dependencies lack FreeType or libpng: $depends"
    if run_ok "mivo-sheet sample.ttf" "$bin/mivo-sheet" sample.ttf; then
        for png in sample.zen.png sample.han.png; do
            if [ "$(od -An -tx1 -N8 "$png" 2>/dev/null | xargs)" = "89 50 4e 47 0d 0a 1a 0a" ]; then
                pass "mivo-sheet drew $png"
            else
                fail "mivo-sheet: $png is not a PNG file"
            fi
        done
    fi
fi

# mivo-btron: the sample font's folder holds what mivo-prep and mivo
# give by hand.
if present mivo-btron route; then
    check_docs mivo-btron
    check_static mivo-btron
    run_ok "mivo-btron --version" "$bin/mivo-btron" --version &&
        { grep -qF "$version" "$scratch/out" || fail "mivo-btron --version does not print $version"; }
    folder=mivoSample-Regular
    if run_ok "mivo-btron sample.ttf -o btron" "$bin/mivo-btron" sample.ttf -o btron &&
       run_ok "mivo-prep --windows-forms" "$bin/mivo-prep" sample.ttf --windows-forms -o by-hand.ttf &&
       run_ok "mivo by-hand.ttf" "$bin/mivo" by-hand.ttf; then
        if cmp -s "btron/$folder/$folder.ttf" by-hand.ttf && cmp -s "btron/$folder/$folder.zen" by-hand.zen &&
           cmp -s "btron/$folder/$folder.han" by-hand.han; then
            pass "mivo-btron: its folder holds the files of mivo-prep and mivo by hand"
        else
            fail "mivo-btron: its folder differs from mivo-prep and mivo by hand"
        fi
    fi
fi

# Every manual page in the package is compressed.
uncompressed=$(find "$share/man" -type f ! -name '*.gz' -printf '%P ')
[ -z "$uncompressed" ] || fail "uncompressed manual pages: $uncompressed"

# The README and its Japanese version, which link to each other, and the
# documents of doc/ that they link to.
for readme in README.md README.ja.md $(cd "$root/doc" && echo *.md); do
    gzip -t "$share/doc/mivo/$readme.gz" 2>/dev/null || fail "no usr/share/doc/mivo/$readme.gz"
done

# bash-completion's loader finds each completion under the package's share/.
framework=/usr/share/bash-completion/bash_completion
if [ -r "$framework" ]; then
    for completion in "$share"/bash-completion/completions/*; do
        command=$(basename "$completion")
        found=$(XDG_DATA_DIRS=$share BASH_COMPLETION_USER_DIR=$scratch/none bash -c '
            source "$1" && __load_completion "$2" && complete -p "$2"' _ "$framework" "$command" 2>&1 || true)
        [[ $found == "complete -F "*" $command" ]] || fail "bash-completion does not load $command: $found"
    done
    pass "bash-completion loads $(cd "$share/bash-completion/completions" && echo *)"
elif [ -n "${CI:-}" ]; then
    fail "bash-completion is not installed"
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "package test passed"

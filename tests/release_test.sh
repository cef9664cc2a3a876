#!/usr/bin/env bash
# What scripts/release left in DIST: exactly the files a release publishes,
# named by the version, SHA256SUMS true of each, the zip's page the page
# itself; every archive member with the last commit's time (or an earlier
# one), fixed owners and modes, stored in sorted order; the Windows
# programs stamped with that time. Then the release is built again from a
# clean clone of the same commit, at another path, and each of its files
# must equal DIST's byte for byte. That takes a clean tree: with changes not
# committed it is skipped, and under CI it fails (a build that changes the
# tree's files is a fault). The package's and the zip's programs are tested
# by tests/package_test.sh and tests/windows/wine_test.sh.
# Usage: tests/release_test.sh DIST
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dist=$(cd "${1:?usage: $0 DIST}" && pwd)

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cd "$root"
version=$(sed -n 's/^project(mivo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
epoch=$(git log -1 --format=%ct)
deb=mivo_${version}_amd64.deb
zip=mivo-$version-windows-x64.zip
expected="SHA256SUMS $zip mivo.html $deb"
listed=$(cd "$dist" && LC_ALL=C ls | tr '\n' ' ')
[ "$listed" = "$expected " ] && pass "dist holds $expected" || fail "dist holds $listed, not $expected"

# SHA256SUMS: one line per other file, sorted, each sum true.
if [ -f "$dist/SHA256SUMS" ]; then
    names=$(awk '{ print $2 }' "$dist/SHA256SUMS" | tr '\n' ' ')
    [ "$names" = "$zip mivo.html $deb " ] || fail "SHA256SUMS lists $names"
    (cd "$dist" && sha256sum --quiet --strict -c SHA256SUMS) && pass "SHA256SUMS is true of every file" ||
        fail "sha256sum -c SHA256SUMS"
fi

# The page inside the zip is the page beside it.
if [ -f "$dist/$zip" ]; then
    unzip -p "$dist/$zip" "mivo-$version-windows-x64/mivo.html" >"$scratch/page" 2>/dev/null || true
    cmp -s "$scratch/page" "$dist/mivo.html" && pass "the zip's mivo.html is dist's page" ||
        fail "the zip's mivo.html is not dist's page"
fi

# The zip: members sorted, each at the commit's time (held in UTC, to two
# seconds, an odd second rounded up), modes 644 and 755 for the programs, no extra fields.
if [ -f "$dist/$zip" ]; then
    stamp=$(TZ=UTC date -d "@$(( epoch + epoch % 2 ))" +%Y%m%d.%H%M%S)
    TZ=UTC zipinfo -T "$dist/$zip" | awk 'NR > 1 && $1 ~ /^[-d]/' >"$scratch/members"
    awk '{ print $NF }' "$scratch/members" >"$scratch/names"
    LC_ALL=C sort -c "$scratch/names" 2>/dev/null || fail "the zip's members are not sorted"
    bad=$(awk -v stamp="$stamp" '$7 != stamp || ($1 != "-rw-r--r--" && !($1 == "-rwxr-xr-x" && $NF ~ /\.exe$/)) ||
                                  $5 !~ /^[tb]-$/ { print $NF }' "$scratch/members")
    [ -z "$bad" ] || fail "zip members with another time, mode or extra field: $bad"
    [ -z "$bad" ] && pass "$zip: $(wc -l <"$scratch/names") members sorted, at $stamp UTC, modes fixed"
    # A PE file's header holds its link time: the commit's.
    mkdir "$scratch/zip"
    (cd "$scratch/zip" && unzip -q "$dist/$zip")
    for exe in "$scratch/zip"/*/*.exe; do
        linked=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^Time\/Date\s*//p')
        [ "$(TZ=UTC date -d "$linked" +%s 2>/dev/null)" = "$epoch" ] || fail "$(basename "$exe") was stamped $linked"
    done
fi

# The package: the ar members and every file at the commit's time at most,
# owned by root, its data in sorted order.
if [ -f "$dist/$deb" ]; then
    # ar's member headers: name, then the time, 12 bytes in decimal.
    late_members=$(python3 -c '
import sys
data, epoch, at = open(sys.argv[1], "rb").read(), int(sys.argv[2]), 8
while at + 60 <= len(data):
    name, mtime, size = data[at:at + 16].strip(), int(data[at + 16:at + 28]), int(data[at + 48:at + 58])
    if mtime != epoch:
        print(name.decode())
    at += 60 + size + size % 2' "$dist/$deb" "$epoch")
    [ -z "$late_members" ] || fail "package members not at the commit's time: $late_members"
    dpkg-deb --fsys-tarfile "$dist/$deb" | tar -tv --numeric-owner --full-time >"$scratch/data"
    owners=$(awk '$2 != "0/0" { print $NF }' "$scratch/data")
    [ -z "$owners" ] || fail "package files not owned by root: $owners"
    late=$(dpkg-deb --fsys-tarfile "$dist/$deb" | python3 -c '
import sys, tarfile
epoch = int(sys.argv[1])
for member in tarfile.open(fileobj=sys.stdin.buffer, mode="r|"):
    if member.mtime > epoch:
        print(member.name)' "$epoch")
    [ -z "$late" ] || fail "package files later than the commit: $late"
    awk '{ print $NF }' "$scratch/data" >"$scratch/data-names"
    LC_ALL=C sort -c "$scratch/data-names" 2>/dev/null || fail "the package's files are not in sorted order"
    [ -z "$owners$late" ] && pass "$deb: $(wc -l <"$scratch/data-names") entries owned by root, none after the commit"
fi

# The same commit, cloned elsewhere, gives the same bytes.
if [ -n "$(git status --porcelain --untracked-files=normal)" ]; then
    if [ -n "${CI:-}" ]; then
        fail "the tree has changes that are not committed:"
        git status --short
    else
        echo "skipped: a second build from a clean clone (the tree has changes that are not committed)"
    fi
else
    clone=$root/build/release-clone/mivo
    rm -rf "$root/build/release-clone"
    git clone -q --no-hardlinks "$root" "$clone"
    # The Debian sources of the libraries, as fetched: the same bytes, and
    # fetching them again would only ask the archive twice.
    mkdir -p "$clone/build"
    cp -a "$root/build/third-party" "$clone/build/third-party"
    find "$clone/build/third-party" -mindepth 1 -maxdepth 1 ! -name src -exec rm -rf {} +
    echo "== scripts/release in $clone" >&2
    if (cd "$clone" && scripts/release) >"$scratch/clone-release" 2>&1; then
        same=0
        for file in $expected; do
            if cmp -s "$dist/$file" "$clone/dist/$file"; then
                same=$((same + 1))
            else
                fail "$file differs between two builds of $(git rev-parse --short HEAD)"
            fi
        done
        [ "$same" -eq 4 ] && pass "a clean clone at another path gives the same bytes for all 4 files"
    else
        fail "scripts/release in a clean clone:"
        tail -n 20 "$scratch/clone-release"
    fi
    rm -rf "$root/build/release-clone"
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "release test passed"

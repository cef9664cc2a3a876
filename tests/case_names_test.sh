#!/usr/bin/env bash
# Every test ctest lists reads as its case: no parameterized case is named
# by its index alone ("Suite/Test/3") or carries its parameter's bytes.
# Usage: case_names_test.sh BUILD_DIR
set -uo pipefail
names=$(ctest --test-dir "$1" -N | sed -n 's/^ *Test *#[0-9]*: //p')
[ -n "$names" ] || { echo "ctest lists no tests in $1"; exit 1; }
bad=$(grep -E '/[0-9]+$|GetParam' <<<"$names")
if [ -n "$bad" ]; then
    echo "cases named by index or by their parameter's bytes (give the suite a name generator):"
    sed 's/^/    /' <<<"$bad"
    exit 1
fi
echo "$(wc -l <<<"$names") test names read as their cases"

#!/usr/bin/env bash
# Instructions of one conversion, counted by callgrind: the whole run
# (process start-up included) and the format 4 walker, map_format4, on
# its own (self) and with what it calls (inclusive). Counts, not times:
# the same binary on the same font gives the same figures run after run,
# so a change to the hot loop shows its cost to the instruction.
# Prints one line: total=N map_format4=N map_format4_inclusive=N
# Usage: bench/conversion_ir.sh MIVO FONT [MODE]   (run in a scratch folder:
#        mivo writes FONT-base .zen/.han beside FONT)
set -euo pipefail
mivo=$1
shift
out=$(mktemp)
trap 'rm -f "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" "$mivo" "$@" >/dev/null 2>&1

# Sum of the Ir column over map_format4 and its clones (a cold clone holds
# only the unwinding path).
walker_ir() {
    callgrind_annotate "$@" "$out" 2>/dev/null |
        awk '/:mivo::map_format4\(/ {gsub(",", "", $1); s += $1} END {print s + 0}'
}
total=$(awk '/^totals:/ {print $2}' "$out")
self=$(walker_ir --inclusive=no)
inclusive=$(walker_ir --inclusive=yes)
[ -n "$total" ] && [ "$self" -gt 0 ] || { echo "no map_format4 in callgrind's output" >&2; exit 1; }
echo "total=$total map_format4=$self map_format4_inclusive=$inclusive"

#!/usr/bin/env bash
# Checks every manual page under man/: mandoc reports nothing at warning
# level, and man -l renders it without a complaint.
# Usage: man_pages_test.sh MAN_DIR     (exit 77: mandoc or man missing)
set -uo pipefail
for tool in mandoc man; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is not installed" >&2
        [ -n "${CI:-}" ] && exit 1
        exit 77
    fi
done
failed=0
pages=("$1"/*.1)
for page in "${pages[@]}"; do
    lint=$(mandoc -Tlint -W warning "$page" 2>&1) || true
    # The pages name files in Japanese; a terminal that shows them is UTF-8.
    errors=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>&1 >/dev/null)
    if [ -n "$lint" ] || [ -n "$errors" ]; then
        echo "FAIL $(basename "$page"):"
        printf '%s\n' "$lint" "$errors" | grep . | sed 's/^/    /'
        failed=$((failed + 1))
    fi
done
echo "${#pages[@]} pages, $failed failed"
[ "$failed" -eq 0 ]

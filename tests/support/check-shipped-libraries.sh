#!/usr/bin/env bash
# Checks that what the program is built from holds no test code: no global symbol that
# the test-support libraries define is defined in a shipped library, and no shipped
# library names the test-support classes and functions at all (a reference would pull
# test code into the program).
#
# usage: check-shipped-libraries.sh NM TEST_LIBRARY... -- SHIPPED_LIBRARY...
set -euo pipefail

nm_tool=$1
shift
test_libs=()
while [[ $# -gt 0 && $1 != -- ]]; do
    test_libs+=("$1")
    shift
done
shift
shipped=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Strong definitions only (text, data, read-only data, bss): inline functions and
# template instances (weak) may rightly appear on both sides. The program and the test
# programs each have their own main.
strong_definitions() {
    "$nm_tool" -g --defined-only "$1" 2>/dev/null | awk 'NF == 3 && $2 ~ /^[TDBRGS]$/ { print $3 }' | sort -u
}

for lib in "${test_libs[@]}"; do
    strong_definitions "$lib"
done | grep -vx main | sort -u >"$work/test-symbols"

status=0
for lib in "${shipped[@]}"; do
    strong_definitions "$lib" >"$work/shipped-symbols"
    common=$(comm -12 "$work/test-symbols" "$work/shipped-symbols")
    if [[ -n $common ]]; then
        echo "$(basename "$lib") defines test-support symbols:"
        echo "$common" | head -20
        status=1
    fi
    named=$("$nm_tool" -C "$lib" 2>/dev/null |
        grep -E 'CTestDC|FileFaults|SetScreenSizeForTests|ShowAndActivateForTests|SimulateMenuCommand|SimulateKey|SimulateMouse|SimulateTyping|CaptureWindow\(' || true)
    if [[ -n $named ]]; then
        echo "$(basename "$lib") names test-support code:"
        echo "$named" | sort -u | head -20
        status=1
    fi
done
[[ $status -eq 0 ]] && echo "${#shipped[@]} shipped libraries hold no test-support code"
exit $status

#!/usr/bin/env bash
# Checks the platform layer's layout (docs/platform.md):
# - its rooms depend one way: system <- draw <- window <- framework; a room includes
#   only its own headers and those of the rooms before it;
# - toolkit headers (Qt, curl, zint, libsodium, dlfcn) and the platform's internal headers are
#   included only inside platform/ (and by the platform's own tests);
# - the test-support headers (platform/testing/) only by tests and benchmarks.
#
# usage: check-platform-layout.sh SOURCE_ROOT
set -euo pipefail
cd "$1"

rooms=(system draw window framework)
internal='(Internal|WndWidgets|FontCache|DCRecording|FileSeam|QtPath)\.h"'
status=0

fail() {
    echo "$1"
    status=1
}

for i in "${!rooms[@]}"; do
    [[ $((i + 1)) -ge ${#rooms[@]} ]] && continue
    later=("${rooms[@]:i+1}")
    pattern="#include \"platform/($(IFS='|'; echo "${later[*]}"))/"
    while IFS= read -r hit; do
        fail "platform/${rooms[i]} includes a later room: $hit"
    done < <(grep -rnE "$pattern|#include \"platform/testing/" "platform/${rooms[i]}" || true)
done

sources() {
    find . \( -path ./platform -o -path './build*' -o -path ./.git \) -prune -o \
        -type f \( -name '*.cpp' -o -name '*.h' \) -print
}

found=$(while IFS= read -r file; do
    case "$file" in
    ./tests/platform/*) ;;
    *)
        grep -nE '#include <(Q[A-Za-z]*|curl/|zint|sodium|dlfcn)' "$file" | sed "s|^|$file: toolkit header outside the platform: |" || true
        grep -nE "#include \"platform/[a-z]+/[A-Za-z]*$internal" "$file" | sed "s|^|$file: internal platform header: |" || true
        ;;
    esac
    case "$file" in
    ./tests/* | ./bench/*) ;;
    *) grep -n '#include "platform/testing/' "$file" | sed "s|^|$file: test support in the product: |" || true ;;
    esac
done < <(sources))
if [[ -n $found ]]; then
    echo "$found"
    status=1
fi

[[ $status -eq 0 ]] && echo "The platform's rooms depend one way and its internals stay inside"
exit $status

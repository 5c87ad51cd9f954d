#!/usr/bin/env bash
# The temporary folders of the tests that CTest runs: each test has its own (TMPDIR)
# under ROOT, and ROOT/runtime stands for the session's runtime folder (XDG_RUNTIME_DIR,
# where the toolkit and a session bus keep what lasts as long as the session: not
# checked, it goes with ROOT).
#
#   test-temp-folders.sh make ROOT TEST...  ROOT emptied (whatever a killed run left
#                                           goes), then a folder made for each test
#   test-temp-folders.sh check ROOT         fails naming each test that left anything
#                                           in its folder, and what; then ROOT goes
#                                           (kept when TAX_KEEP_TEST_FILES is set, to
#                                           look at what failed tests left)
set -euo pipefail
shopt -s nullglob

action=$1
root=$2
shift 2

case $action in
make)
    rm -rf "$root"
    mkdir -p "$root/runtime"
    chmod 700 "$root/runtime"
    for test in "$@"; do
        mkdir "$root/$test"
    done
    ;;
check)
    status=0
    for folder in "$root"/*/; do
        folder=${folder%/}
        [[ $folder == "$root/runtime" ]] && continue
        left=$(ls -A "$folder")
        if [[ -n $left ]]; then
            echo "${folder##*/} left in its temporary folder $folder:" $left
            status=1
        fi
    done
    if [[ -n ${TAX_KEEP_TEST_FILES:-} ]]; then
        echo "TAX_KEEP_TEST_FILES is set: $root is kept."
        exit 0
    fi
    rm -rf "$root"
    exit $status
    ;;
*)
    echo "usage: $0 make ROOT TEST... | check ROOT" >&2
    exit 2
    ;;
esac

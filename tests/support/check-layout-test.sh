#!/usr/bin/env bash
# Tests the layout check (check-layout.sh): it passes a small tree whose rooms depend one
# way, fails that tree with each kind of wrong include planted in it, naming the file and
# the fault, and fails a copy of the real tree with one include against the order.
#
# usage: check-layout-test.sh SOURCE_ROOT
set -uo pipefail
root=$(cd "$1" && pwd)
check="$root/tests/support/check-layout.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

put() { # put FILE INCLUDE...
    mkdir -p "$(dirname "$1")"
    local file=$1
    shift
    : >"$file"
    for include in "$@"; do
        echo "#include $include" >>"$file"
    done
}

# A tree whose rooms depend one way: each room uses the ones below it, tests use their
# room and helpers that reach no further (also through other helpers), the
# application's tests and the benchmarks use anything.
make_template() {
    mkdir -p "$work/template"
    cd "$work/template"
    put platform/system/File.h '<string>'
    put platform/system/File.cpp '"platform/system/File.h"' '<QFile>'
    put platform/draw/DCInternal.h '"platform/system/File.h"'
    put platform/window/Wnd.h '"platform/draw/DCInternal.h"'
    put platform/testing/Faults.h '"platform/system/File.h"'
    put core/Data.h '"platform/window/Wnd.h"'
    put modules/kit/Kit.h '"core/Data.h"'
    put tools/Builder.h '"core/Data.h"' '"interview/Script.h"'
    put ui/Messages.h '"core/Data.h"'
    put html/Page.h '"ui/Messages.h"'
    put interview/Script.h '"html/Page.h"' '"Local.h"'
    put interview/Local.h '<vector>'
    put forms/Form.h '"interview/Script.h"'
    put print/Print.h '"forms/Form.h"'
    put online/Net.h '"print/Print.h"'
    put shell/App.h '"online/Net.h"'
    put shell/program/Main.cpp '"shell/App.h"'
    put tests/support/TestMain.cpp '"platform/testing/Faults.h"'
    put tests/platform/WndTest.cpp '"platform/window/Wnd.h"' '<QWidget>' '"platform/draw/DCInternal.h"'
    put tests/forms/FormTesting.h '"forms/Form.h"'
    put tests/core/Harness.h '"core/Data.h"'
    put tests/core/Chain.h '"tests/core/Harness.h"'
    put tests/forms/FormTest.cpp '"tests/forms/FormTesting.h"' '"tests/core/Chain.h"'
    put tests/tools/BuilderTest.cpp '"tools/Builder.h"' '"modules/kit/Kit.h"' '"tests/print/PrintTesting.h"'
    put tests/print/PrintTesting.h '"print/Print.h"'
    put tests/print/PrintTest.cpp '"tests/forms/FormTesting.h"' '"print/Print.h"'
    put tests/shell/AppTesting.h '"shell/App.h"'
    put tests/fuzz/PageFuzz.cpp '"shell/App.h"' '"platform/testing/Faults.h"'
    put bench/startup.cpp '"tests/shell/AppTesting.h"'
    put build-test/shell/Generated.cpp '"tests/shell/AppTesting.h"'
    cd "$work"
}
make_template

make_tree() {
    rm -rf "$work/tree"
    cp -a "$work/template" "$work/tree"
}

expect_pass() {
    make_tree
    if ! out=$("$check" "$work/tree" 2>&1); then
        echo "FAIL: a tree that depends one way was refused:"
        echo "$out"
        failures=$((failures + 1))
    fi
}

expect_fail() { # expect_fail FILE INCLUDE MESSAGE [FILE NAMED, if not FILE]
    local named=${4:-$1}
    make_tree
    echo "#include $2" >>"$work/tree/$1"
    if out=$("$check" "$work/tree" 2>&1); then
        echo "FAIL: $1 including $2 was passed"
        failures=$((failures + 1))
    elif ! grep -qF "$named:" <<<"$out" || ! grep -qF "$3" <<<"$out"; then
        echo "FAIL: $1 including $2 was refused without \"$named\" and \"$3\":"
        echo "$out"
        failures=$((failures + 1))
    fi
}

expect_pass
while IFS='|' read -r file include message named; do
    expect_fail "$file" "$include" "$message" "$named"
done <<'EOF'
html/Page.h|"shell/App.h"|includes a later room
ui/Messages.h|"html/Page.h"|includes a later room
print/Print.h|"online/Net.h"|includes a later room
core/Data.h|"ui/Messages.h"|includes a later room
platform/draw/DCInternal.h|"platform/window/Wnd.h"|includes a later room
platform/system/File.h|"core/Data.h"|includes a later room
interview/Script.h|<QWidget>|toolkit header outside the platform
shell/App.h|<curl/curl.h>|toolkit header outside the platform
tests/forms/FormTest.cpp|<QApplication>|toolkit header outside the platform
online/Net.h|"platform/draw/DCInternal.h"|internal platform header
core/Data.h|"platform/testing/Faults.h"|test support in the product
forms/Form.h|"tests/forms/FormTesting.h"|test support in the product
tests/forms/FormTest.cpp|"shell/App.h"|includes a later room
tests/forms/FormTest.cpp|"tests/shell/AppTesting.h"|test helper that reaches a later room
tests/forms/FormTest.cpp|"tests/print/PrintTesting.h"|test helper that reaches a later room
tests/core/Harness.h|"ui/Messages.h"|includes a later room
tests/core/Harness.h|"tests/print/PrintTesting.h"|test helper that reaches a later room
tests/core/Harness.h|"print/Print.h"|test helper that reaches a later room|tests/forms/FormTest.cpp
tests/support/TestMain.cpp|"core/Data.h"|includes a later room
EOF

# The real tree passes, and one include against the order planted in a copy of it fails.
mkdir -p "$work/real"
(cd "$root" && find . \( -path './build*' -o -path ./.git \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
    tar --null -T - -cf -) | (cd "$work/real" && tar -xf -)
if ! out=$("$check" "$work/real" 2>&1); then
    echo "FAIL: the real tree was refused:"
    echo "$out"
    failures=$((failures + 1))
fi
planted=$(cd "$work/real" && ls html/*.cpp | head -1)
echo '#include "shell/TaxApp.h"' >>"$work/real/$planted"
if out=$("$check" "$work/real" 2>&1); then
    echo "FAIL: $planted including shell/TaxApp.h was passed"
    failures=$((failures + 1))
elif ! grep -qF "$planted:" <<<"$out"; then
    echo "FAIL: the planted include in $planted was not named:"
    echo "$out"
    failures=$((failures + 1))
fi

if [[ $failures -ne 0 ]]; then
    echo "$failures check(s) of the layout check failed"
    exit 1
fi
echo "The layout check passes a tree that depends one way and refuses each planted fault"

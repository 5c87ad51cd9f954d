#!/usr/bin/env bash
# Checks that the source tree's rooms depend one way (README, "Layout"; docs/platform.md).
#
# The rooms, from the bottom up; a file includes only headers of its own room and of the
# rooms below it:
#
#   platform/system < platform/draw < platform/window < platform/framework
#   < core < modules < resources < ui < html < interview < forms < print < online
#   < tools (the archive builder) < shell (the application, with shell/program)
#
# Besides:
# - a test folder tests/<room>/ follows its room's rule (tests/support stands with the
#   platform, its settings store for the test programs above the platform with core); tests/shell/ (the application's tests), tests/fuzz/ and bench/ may include
#   any room; a test helper (a header under tests/) counts as the highest room it
#   includes, itself or through other helpers;
# - toolkit headers (Qt, curl, zint, libsodium, dlfcn) and the platform's internal headers
#   are included only inside platform/ and by the platform's own tests;
# - the test support (platform/testing/, tests/) and the toolkit reference
#   (platform/reference/) only by tests, benchmarks and themselves;
# - an include that names no room is a file of the includer's own folder.
#
# One pass over the tree: a single grep lists every include, awk judges them.
#
# usage: check-layout.sh SOURCE_ROOT
set -euo pipefail
cd "$1"

grep -rnE --include='*.cpp' --include='*.h' --exclude-dir='build*' --exclude-dir=.git \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' . |
    awk '
BEGIN {
    n = split("platform/system platform/draw platform/window platform/framework core modules resources ui html interview forms print online tools shell", order, " ")
    for (i = 1; i <= n; i++)
        rank[order[i]] = i
    top = n
    status = 0
}

# The room a path lies in ("" for none), by its first one or two folders.
function room(path,    parts, k) {
    k = split(path, parts, "/")
    if (parts[1] == "platform" && k > 2)
        return "platform/" parts[2]
    if (k > 1)
        return parts[1]
    return ""
}

# The highest rank a file may include.
function allowed(file,    parts, k, r) {
    k = split(file, parts, "/")
    if (parts[1] == "bench" || (parts[1] == "tests" && (parts[2] == "fuzz" || parts[2] == "shell")))
        return top
    if (parts[1] == "tests") {
        if (parts[2] == "support" && parts[3] == "settings")
            return rank["core"]
        if (parts[2] == "platform" || parts[2] == "support")
            return rank["platform/framework"]
        return (parts[2] in rank) ? rank[parts[2]] : top
    }
    if (parts[1] == "platform" && (parts[2] == "testing" || parts[2] == "reference"))
        return rank["platform/framework"]
    r = room(file)
    return (r in rank) ? rank[r] : top
}

function fail(file, line, text, why) {
    print file ":" line ": " why ": " text
    status = 1
}

{
    # ./dir/File.cpp:12:#include "x/y.h"
    text = $0
    sub(/^\.\//, "", text)
    file = text
    sub(/:.*/, "", file)
    rest = substr(text, length(file) + 2)
    line = rest
    sub(/:.*/, "", line)
    inc = substr(rest, length(line) + 2)
    target = inc
    sub(/^[^<"]*[<"]/, "", target)
    sub(/[>"].*$/, "", target)
    limit = allowed(file)
    split(file, parts, "/")
    is_test = (parts[1] == "tests" || parts[1] == "bench" ||
               (parts[1] == "platform" && (parts[2] == "testing" || parts[2] == "reference")))
    toolkit_ok = (parts[1] == "platform" || (parts[1] == "tests" && parts[2] == "platform"))

    if (inc ~ /</) {
        if (!toolkit_ok && target ~ /^(Q[A-Za-z]*|curl\/|zint|sodium|dlfcn)/)
            fail(file, line, inc, "toolkit header outside the platform")
        next
    }
    if (!toolkit_ok && target ~ /^platform\/[a-z]+\/[A-Za-z]*(Internal|WndWidgets|FontCache|DCRecording|FileSeam|QtPath)\.h$/)
        fail(file, line, inc, "internal platform header")
    if (target ~ /^(platform\/testing|platform\/reference|tests|bench)\//) {
        if (!is_test)
            fail(file, line, inc, "test support in the product")
        # A test helper is judged once the reach of every helper is known.
        if (target ~ /^tests\//) {
            helper_n++
            helper_file[helper_n] = file
            helper_line[helper_n] = line
            helper_inc[helper_n] = inc
            helper_target[helper_n] = target
            helper_limit[helper_n] = limit
        }
        next
    }
    r = room(target)
    if (!(r in rank))
        next
    if (file ~ /^tests\// && rank[r] > reach[file])
        reach[file] = rank[r]
    if (rank[r] > limit)
        fail(file, line, inc, "includes a later room")
}

END {
    # A test helper reaches the highest room it includes, itself or through the helpers
    # it includes.
    do {
        changed = 0
        for (i = 1; i <= helper_n; i++)
            if (reach[helper_target[i]] > reach[helper_file[i]]) {
                reach[helper_file[i]] = reach[helper_target[i]]
                changed = 1
            }
    } while (changed)
    for (i = 1; i <= helper_n; i++)
        if (reach[helper_target[i]] > helper_limit[i])
            fail(helper_file[i], helper_line[i], helper_inc[i], "test helper that reaches a later room")
    if (status == 0)
        print "The rooms depend one way and the platform keeps its internals"
    exit status
}
'

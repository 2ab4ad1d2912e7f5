#!/usr/bin/env bash
# expect-run.sh CODE PATTERN... -- COMMAND...: runs COMMAND and passes when it exits with CODE
# and its output (stdout and stderr together) matches every extended regular expression
# PATTERN, each on some line. CTest alone can check the code or the output, not both.
set -uo pipefail
code=$1
shift
patterns=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    patterns+=("$1")
    shift
done
shift
out=$("$@" 2>&1)
rc=$?
printf '%s\n' "$out"
if [ "$rc" -ne "$code" ]; then
    echo "expect-run: exit code $rc, expected $code" >&2
    exit 1
fi
for p in "${patterns[@]}"; do
    if ! grep -Eq -- "$p" <<<"$out"; then
        echo "expect-run: no line of the output matches: $p" >&2
        exit 1
    fi
done

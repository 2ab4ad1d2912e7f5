#!/bin/sh
# horde sim with several bots: each bot's rows are those of a run of it alone, printed under its
# name in the order asked, then one speed line; --report puts their pages on one; a bad list of
# bots is an argument error.
set -u
horde=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "$*"
    exit 1
}

"$horde" sim --levels 2 --bot saver,next >"$tmp/both" || fail "the two bots failed"
: >"$tmp/want"
for b in saver next; do
    echo "bot $b" >>"$tmp/want"
    "$horde" sim --levels 2 --bot $b >"$tmp/$b" || fail "$b alone failed"
    sed '$d' "$tmp/$b" >>"$tmp/want"  # its rows, without its own speed line
done
sed '$d' "$tmp/both" | diff "$tmp/want" - || fail "the rows differ from the bots' own runs"
tail -n 1 "$tmp/both" | grep -Eq '^2 bots: [0-9]+ s simulated in [0-9.]+ s: [0-9]+x real time$' ||
    fail "no speed line: $(tail -n 1 "$tmp/both")"

"$horde" sim --levels 1 --bot all --json >"$tmp/json" || fail "--bot all --json failed"
for b in next greedy saver; do
    [ "$(grep -c "\"bot\":\"$b\"" "$tmp/json")" -eq 1 ] || fail "not one row of $b: $(cat "$tmp/json")"
done
tail -n 1 "$tmp/json" | grep -q '"bots":\["next","greedy","saver"\]' || fail "no summary object"

"$horde" sim --levels 1 --bot saver,next --report "$tmp/page.html" >/dev/null || fail "--report failed"
[ "$(grep -c '<section>' "$tmp/page.html")" -eq 2 ] || fail "not two bots on the page"
grep -q '<h1>horde sim: 1 of 1 levels, bot saver,' "$tmp/page.html" &&
    grep -q '<h1>horde sim: 1 of 1 levels, bot next,' "$tmp/page.html" || fail "a bot is missing"
[ "$(grep -c '<body>' "$tmp/page.html")" -eq 1 ] || fail "more than one page in the page"

for bad in next,next next,bogus next, ,saver all,next; do
    "$horde" sim --levels 1 --bot "$bad" >/dev/null 2>&1
    [ $? -eq 2 ] || fail "--bot $bad was not refused as an argument error"
done
echo "ok"

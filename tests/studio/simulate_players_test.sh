#!/usr/bin/env bash
# `knockabout config simulate --players` as a studio meets it: the figures
# do not depend on how many runs play at once, a document compared with
# itself differs in nothing (each player's run repeats exactly), a document
# that switches the interstitial off shows none, and no run is left behind.
# $1 is the knockabout binary.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
builtin="$root/assets/ads/remote_values_default.json"
# shellcheck source=tests/app/shell_fixture.sh
source "$root/tests/app/shell_fixture.sh" "$1"
code() {
  local rc=0
  "$bin" "$@" >"$work/out" 2>"$work/err" || rc=$?
  echo "$rc"
}
json() { python3 -c "import json,sys; d=json.load(open('$work/out')); print($1)"; }

echo '{"DelayAds_Work":{"DelayTimer":true,"AdsDelay_Timer":15}}' >"$work/spacing.json"
echo '{"Interstitial":{"GameOverScreen_Interstitial":{"AdStatus":false}}}' >"$work/off.json"

[ "$(code config simulate "$builtin" --compare "$work/spacing.json")" -eq 2 ] ||
  fail "--compare without --players was taken"
[ "$(code config simulate "$builtin" --players 0)" -eq 2 ] || fail "--players 0 was taken"

# One at a time and three at once: the same figures, to the byte.
args=(config simulate "$builtin" --compare "$work/spacing.json" --players 3 --levels 4 --seed 3 --json)
[ "$(code "${args[@]}" --jobs 1)" -eq 0 ] || fail "one at a time failed: $(tail -3 "$work/err")"
cp "$work/out" "$work/serial.json"
[ "$(code "${args[@]}" --jobs 3)" -eq 0 ] || fail "three at once failed: $(tail -3 "$work/err")"
cmp -s "$work/serial.json" "$work/out" || fail "the figures depend on the runs at once"
[ "$(json "d['documents'][0]['players']")" -eq 3 ] || fail "not three players"
[ "$(json "d['documents'][0]['failedRuns']")" -eq 0 ] || fail "runs failed"
[ "$(json "sum(p['onScreen'] for p in d['documents'][0]['placements']) == d['documents'][0]['onScreen']")" = True ] ||
  fail "the placements do not add up to the document"
[ "$(json "d['documents'][0]['levelsCompleted'] > 0 and d['documents'][0]['revenue'] > 0")" = True ] ||
  fail "no levels or no revenue counted"
ls "$TMPDIR" | grep -q knockabout- && fail "runs were left behind: $(ls "$TMPDIR")"

# Paired: the same players meet the same document, and nothing differs.
[ "$(code config simulate "$builtin" --compare "$builtin" --players 3 --levels 3 --json)" -eq 0 ] ||
  fail "self-comparison failed: $(tail -3 "$work/err")"
[ "$(json "all(p['difference'] == 0 and p['sd'] == 0 for p in d['paired'])")" = True ] ||
  fail "a document differs from itself: $(json "d['paired']")"

# With the interstitial off, none shows, and the table says so in words.
[ "$(code config simulate "$work/off.json" --players 2 --levels 5)" -eq 0 ] ||
  fail "the many-player run failed: $(tail -3 "$work/err")"
grep -q 'interstitials per level 0.000' "$work/out" || fail "interstitials shown: $(cat "$work/out")"
grep -Eq 'GameOverScreen_Interstitial +Interstitial +[0-9]+ +0 ' "$work/out" ||
  fail "the interstitial's row: $(cat "$work/out")"

[ "$failures" -eq 0 ] || exit 1
echo "simulate_players: ok"

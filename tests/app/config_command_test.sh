#!/usr/bin/env bash
# `knockabout config` as a studio meets it: exit codes of check, the diff
# lines, and a dry run whose table agrees with the run's own lines. $1 is
# the knockabout binary.
set -uo pipefail
root_doc="$(cd "$(dirname "$0")/../.." && pwd)/assets/ads/remote_values_default.json"
# shellcheck source=tests/app/shell_fixture.sh
source "$(dirname "$0")/shell_fixture.sh" "$1"
code() {
  local rc=0
  "$bin" "$@" >"$work/out" 2>"$work/err" || rc=$?
  echo "$rc"
}

echo '{"RateUs_Panel":{"ShowAfterLevel":3}}' >"$work/clean.json"
echo '{"SquareBanner":{"ExitPanel_SquareBanner":{"SquareBannerPosition":"Center"}}}' >"$work/warn.json"
echo '{"RateUs_Panel":{"ShowAfterLevel":"3"}}' >"$work/error.json"
[ "$(code config check "$work/clean.json")" -eq 0 ] || fail "a clean document did not exit 0"
[ "$(code config check "$work/warn.json")" -eq 0 ] || fail "warnings alone did not exit 0"
grep -q 'did you mean "SqaureBannerPosition"' "$work/out" || fail "no suggestion: $(cat "$work/out")"
[ "$(code config check "$work/error.json" --json)" -eq 1 ] || fail "an error did not exit 1"
grep -q '"path": "RateUs_Panel.ShowAfterLevel"' "$work/out" || fail "--json lacks the path"
[ "$(code config check "$work/missing.json")" -eq 2 ] || fail "a missing file did not exit 2"
[ "$(code config check)" -eq 2 ] || fail "no file did not exit 2"

[ "$(code config diff "$work/clean.json" "$work/warn.json")" -eq 0 ] || fail "diff failed"
[ "$(cat "$work/out")" = "RateUs_Panel.ShowAfterLevel: 3 -> 5" ] ||
  fail "diff said: $(cat "$work/out")"

cat >"$work/doc.json" <<'DOC'
{
  "Interstitial": {
    "GameOverScreen_Interstitial": { "AdStatus": true, "AdType": "Admob", "AdByLevel": false }
  },
  "Initial_GearUpTimerWork": { "InitialTimer": false },
  "DelayAds_Work": { "DelayTimer": true, "AdsDelay_Timer": 20 },
  "Banner": { "GamePlay_Banner": { "AdType": "MAX" } }
}
DOC
# Outside the consent region: the spacing, not the consent form, is the subject.
outside="consent.geography=other"
[ "$(code config simulate "$work/doc.json" --levels 3 --seed 2 --ads-sim "$outside")" -eq 0 ] ||
  fail "simulate failed: $(tail -3 "$work/err")"
out="$work/out"
grep -q '^summary levels=3 completed=3' "$out" || fail "the bot did not finish its levels"
grep -q 'gate=spacing_timer left=' "$out" || fail "no refusal by the spacing timer"
# Each placement's row against the run's own lines: requests are its
# decision lines, on-screen its ad lines, and every request ended one way.
check_table() {
  local out="$1" rows=0 placement format requested shown failover onscreen rest
  while read -r placement format requested shown failover onscreen rest; do
    [ "$placement" = placement ] && continue
    [ -n "$placement" ] || continue
    rows=$((rows + 1))
    want_req="$(grep -c " decision placement=$placement " "$out")"
    want_ads="$(grep -Ec "^[0-9.]+ ad .* placement=$placement\$" "$out")"
    want_shown="$(grep -c " decision placement=$placement .*outcome=shown" "$out")"
    [ "$requested" -eq "$want_req" ] || fail "$placement: requested $requested, lines $want_req"
    [ "$onscreen" -eq "$want_ads" ] || fail "$placement: on-screen $onscreen, ad lines $want_ads"
    [ "$shown" -eq "$want_shown" ] || fail "$placement: shown $shown, lines $want_shown"
    # What reached the screen is what the decisions say reached it.
    [ $((shown + failover)) -eq "$onscreen" ] ||
      fail "$placement: shown $shown + failover $failover, on-screen $onscreen"
    local ended=$((shown + failover)) n
    for n in $rest; do ended=$((ended + n)); done
    [ "$ended" -eq "$requested" ] || fail "$placement: $ended ends for $requested requests"
  done < <(sed -n '/^placement /,/^$/p' "$out")
  [ "$rows" -ge 2 ] || fail "the table has $rows rows"
}
check_table "$out"

# The rejected analytics reports per service, against the run's own count.
line="$(grep '^analytics rejected=' "$out")" || fail "no analytics line"
total="${line#analytics rejected=}"
total="${total%% *}"
counted=0
while read -r service n; do
  [ -n "$service" ] || continue
  [[ "$line" == *" $service=$n"* ]] || fail "$service: table $n, run line: $line"
  counted=$((counted + n))
done < <(sed -n '/^analytics reports/,$p' "$out" | grep -E '^[a-z]+ +[0-9]+$')
[ "$counted" -eq "$total" ] || fail "the table counts $counted rejected reports, the run $total"
[ "$total" -gt 0 ] || fail "the run rejected nothing; its age event breaks GameAnalytics' rules"

# MAX without interstitials: the fail-over to AdMob is what every line says.
[ "$(code config simulate "$root_doc" --levels 6 --ads-sim max.interstitial.fill=0)" -eq 0 ] ||
  fail "simulate without MAX fill failed: $(tail -3 "$work/err")"
check_table "$out"
grep -q ' decision placement=GameOverScreen_Interstitial .*network=AdMob outcome=failover from=MAX' \
  "$out" || fail "no interstitial failed over to AdMob: $(grep GameOverScreen "$out")"
if grep -E ' (decision|ad) .*Interstitial.* network=MAX' "$out" | grep -v 'outcome=refused' | grep -q .; then
  fail "an interstitial said MAX while MAX had none: $(grep -E 'network=MAX' "$out")"
fi
grep -q 'network=Admob' "$out" && fail "a line spells the network Admob"
failovers="$(grep -c ' decision placement=GameOverScreen_Interstitial .*outcome=failover' "$out")"
grep -Eq "^GameOverScreen_Interstitial +Interstitial +[0-9]+ +0 +$failovers " "$out" ||
  fail "the table's fail-over column is not $failovers: $(sed -n '/^placement /,$p' "$out")"

[ "$failures" -eq 0 ] || exit 1
echo "config command: all passed"

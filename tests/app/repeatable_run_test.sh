#!/usr/bin/env bash
# One seed plays one run: the bot from the splash through the age panel,
# consent and the ad layer prints the same lines, and journals the same rows
# less their wall-clock stamp, however many threads deliver the callbacks;
# the age it gives and its consent answer reach the services. A run nobody
# plays has a simulated connection: online, a document that checks the
# internet plays through; taken away, the run says why it stopped.
# $1 is the knockabout binary.
set -uo pipefail
# shellcheck source=tests/app/shell_fixture.sh
source "$(dirname "$0")/shell_fixture.sh" "$1"

# Plays into $work/$1 with the rest as arguments; its lines in $1.txt, its
# journal less the wall time in $1.journal.
play() {
  local name="$1"
  shift
  "$bin" play --headless --bot --levels "${levels:-3}" --seed 4 --data-dir "$work/$name" "$@" \
    >"$work/$name.txt" 2>"$work/$name.err" || fail "$name: exit $? ($(tail -n 2 "$work/$name.err"))"
  "$bin" events --data-dir "$work/$name" | cut -d' ' -f1,3- >"$work/$name.journal"
}
same() {
  cmp -s "$work/$1.txt" "$work/$2.txt" || fail "$1 and $2 printed different lines:
$(diff "$work/$1.txt" "$work/$2.txt" | head -n 6)"
  cmp -s "$work/$1.journal" "$work/$2.journal" || fail "$1 and $2 journalled different rows:
$(diff "$work/$1.journal" "$work/$2.journal" | head -n 6)"
}

for consent in accept decline; do
  play "$consent-1" --bot-consent "$consent"
  play "$consent-8" --bot-consent "$consent" --ads-sim admob.callback_threads=8 \
    --ads-sim max.callback_threads=8
  same "$consent-1" "$consent-8"
done
play skip-a --skip-splash
play skip-b --skip-splash --ads-sim max.callback_threads=5
same skip-a skip-b

# The default bot is an adult, whose answer reaches Firebase; a child's
# consent is recorded as under age.
grep -q 'design "Age_Group: >18"' "$work/accept-1.journal" || fail "the default bot is not an adult"
cmp -s "$work/accept-1.journal" "$work/decline-1.journal" &&
  fail "accepting and declining journalled the same rows"
play child --bot-age "<13"
grep -q 'design "Age_Group: <13"' "$work/child.journal" || fail "--bot-age <13 gave another age"

# A document that checks the internet: a bot run is online and plays through.
doc="$work/check-internet.json"
printf '{"RemoteJsonValues":{"Other_Varibles":{"Check_Device_Internet":true}}}\n' >"$doc"
levels=6 play online --config "$doc"
[[ "$(tail -n 1 "$work/online.txt")" == "summary levels=6 completed=6 "* ]] ||
  fail "a run checking the internet did not play through: $(tail -n 1 "$work/online.txt")"
grep -q 'no-internet' "$work/online.txt" && fail "the online run met the no-internet panel"
# Offline, the panel stops it; it says so, and the log says "No internet" once.
rc=0
"$bin" play --headless --bot --levels 6 --seed 4 --data-dir "$work/offline" --config "$doc" \
  --ads-sim connectivity.online=false --debug-logs >"$work/offline.txt" 2>"$work/offline.err" ||
  rc=$?
[ "$rc" -eq 1 ] || fail "an offline run that could not finish exited $rc"
grep -q ' no-internet panel=shown$' "$work/offline.txt" || fail "no line says the panel showed"
grep -q 'the no-internet panel is up' "$work/offline.err" || fail "the run did not say why it stopped"
n="$(cat "$work/offline.txt" "$work/offline.err" | grep -c 'No internet' || true)"
[ "$n" -eq 1 ] || fail "\"No internet\" logged $n times, not once"

[ "$failures" -eq 0 ]

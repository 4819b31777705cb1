#!/usr/bin/env bash
# The command line as a person or a script meets it: usage errors, whose
# data directory a run plays on, one game per data directory, and a run
# whose progress could not be saved. $1 is the knockabout binary.
set -uo pipefail
# shellcheck source=tests/app/shell_fixture.sh
source "$(dirname "$0")/shell_fixture.sh" "$1"

# Refused values: exit 2 and one line that states the range.
usage() {
  local expect="$1"
  shift
  local err rc=0
  err="$("$bin" "$@" 2>&1 >/dev/null)" || rc=$?
  [ "$rc" -eq 2 ] || fail "$* exited $rc, not 2"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$* said more than one line: $err"
  [[ "$err" == *"$expect"* ]] || fail "$*: \"$err\" lacks \"$expect\""
}
usage 'above 0 up to 86400, got "nan"' play --headless --seconds nan
usage 'above 0 up to 86400, got "1e18"' play --headless --seconds 1e18
usage 'got "inf"' play --headless --seconds inf
usage 'got "0"' play --headless --seconds 0
usage 'from 0 up to 600, got "1e9"' play --screenshot "$work/x.png" --at 1e9
usage 'got "-1"' play --screenshot "$work/x.png" --at -1
usage '--data-dir: must not be empty' play --headless --data-dir ""
usage '--data-dir: must not be empty' prefs list --data-dir ""
usage 'bad value "2" for ad simulation key "admob.banner.fill"' play --headless --ads-sim admob.banner.fill=2
usage 'unknown ad simulation key "admob.banner.colour"' play --headless --ads-sim admob.banner.colour=red
usage 'expected KEY=VALUE' play --headless --ads-sim admob.seed
usage 'cannot read the file' play --headless --ads-sim-file "$work/no-such.json"
usage 'expected a chance from 0 up to 1, got "nan"' play --headless --bot-videos nan
usage 'from 0 up to 86400, got "nan"' play --headless --background-at nan
usage 'from 0 up to 86400, got "nan"' play --headless --background-for nan
usage 'expected a number of levels from 1 up to 1000000, got "0"' play --headless --levels 0
usage 'expected a number of rows from 1 up to 1000000000, got "0"' events --tail 0
usage '--service: typo not in {gameanalytics,appmetrica,firebase,adjust,studio}' events --service typo
# A FIFO where the store should be is refused by a look, never waited on.
mkdir -p "$work/fifo-store"
mkfifo "$work/fifo-store/prefs.db"
err="$(timeout 20 "$bin" prefs list --data-dir "$work/fifo-store" 2>&1 >/dev/null)" &&
  fail "prefs list on a FIFO exited 0"
[[ "$err" == *"not a readable preference store"* ]] || fail "prefs list on a FIFO: $err"
# Looking at a data directory that is not there is a failure, not nothing.
for look in events "prefs list"; do
  err="$("$bin" $look --data-dir "$work/no-such-dir" 2>&1 >/dev/null)" && fail "$look on no directory exited 0"
  [[ "$err" == *"there is no data directory at $work/no-such-dir"* ]] || fail "$look: $err"
done
[ ! -e "$work/no-such-dir" ] || fail "looking made the directory"
# Endless and special files are refused at once, not read until memory or
# patience runs out.
mkfifo "$work/fifo"
for special in /dev/zero "$work/fifo" "$work"; do
  what='not a regular file'
  [ -d "$special" ] && what='a directory, not a file'
  usage "$special: $what" play --headless --settings "$special"
  usage "$special: $what" play --headless --ads-sim-file "$special"
  usage "$special: $what" config check "$special"
  usage "$special: $what" config simulate "$special"
  usage "$special: $what" config diff "$special" "$special"
done

# A configuration file the game cannot use is refused before the run, as
# `config check` refuses it, rather than passed over for the built-in one.
printf '[1]' >"$work/list.json"
usage '--config: the configuration is not a JSON object' play --headless --config "$work/list.json"
python3 -c "import sys; n=100000; open(sys.argv[1],'w').write('{\"RemoteJsonValues\":'+'['*n+']'*n+'}')" "$work/deep.json"
usage '--config: the configuration is nested deeper than 64 levels' play --headless --config "$work/deep.json"
usage 'takes WxH, each 100 to 4000, got "540"' play --headless --window 540
usage 'got "50x960"' play --headless --window 50x960
usage 'got "540x960x2"' play --headless --window 540x960x2
usage 'no device "nokia-3310" (one of ipad, classic' play --headless --device nokia-3310

# A phone shape of its own: the bot plays it as it plays the default one.
for shape in "--device xperia-1" "--device iphone-14 --window 360x780" "--window 720x960"; do
  # shellcheck disable=SC2086
  "$bin" play --headless --levels 2 --seed 1 $shape >/dev/null 2>"$work/err" ||
    fail "a run with $shape failed: $(cat "$work/err")"
done

# A bot run with no --data-dir plays on a fresh directory it names first,
# and leaves neither the player's store nor its own behind.
out="$("$bin" play --headless --levels 1 2>/dev/null)" || fail "bot run on a fresh directory failed"
first="$(printf '%s\n' "$out" | head -n 1)"
[[ "$first" == "knockabout: this run plays on a fresh data directory, $TMPDIR/knockabout-"* ]] ||
  fail "first line: $first"
[ -z "$(ls -A "$XDG_DATA_HOME")" ] || fail "the bot wrote the player's data directory"
[ -z "$(ls -A "$TMPDIR")" ] || fail "the bot's temporary directory is left behind"
[[ "$(printf '%s\n' "$out" | tail -n 1)" == "summary levels=1 completed=1 "* ]] ||
  fail "the bot did not complete its level: $out"

# Stopped by SIGTERM, the bot's run ends as a quit does and leaves no
# temporary directory behind.
"$bin" play --headless --levels 50 >/dev/null 2>"$work/term.err" &
runner=$!
for _ in $(seq 100); do [ -n "$(ls -A "$TMPDIR")" ] && break; sleep 0.05; done
sleep 0.5
kill -TERM "$runner"
wait "$runner"
grep -q 'stopped by signal 15' "$work/term.err" || fail "SIGTERM: $(cat "$work/term.err")"
[ -z "$(ls -A "$TMPDIR")" ] || fail "SIGTERM left the bot's temporary directory behind"

# One game per data directory: the second is told who holds it; looking
# works beside it and writes nothing.
data="$work/data"
"$bin" prefs set --data-dir "$data" CurrentLevelNo int 29 || fail "prefs set"
echo 4242 >"$data/knockabout.lock"
# The sleeping process itself holds the lock, so killing it frees the directory.
(exec 9>>"$data/knockabout.lock" && flock 9 && exec sleep 30) >/dev/null 2>&1 &
holder=$!
for _ in $(seq 50); do flock -n "$data/knockabout.lock" true || break; sleep 0.1; done
err="$("$bin" play --headless --levels 1 --data-dir "$data" 2>&1 >/dev/null)" && fail "a second game ran"
[[ "$err" == *"is in use by process 4242"* ]] || fail "second game: $err"
err="$("$bin" prefs set --data-dir "$data" CurrentLevelNo int 10 2>&1)" && fail "prefs set ran beside a game"
[[ "$err" == *"is in use by process 4242"* ]] || fail "prefs set beside a game: $err"
listed="$("$bin" prefs list --data-dir "$data")" || fail "prefs list beside a game"
[ "$listed" = "CurrentLevelNo int 29" ] || fail "prefs list beside a game: $listed"
kill "$holder"
wait "$holder" 2>/dev/null

# Progress that cannot be saved: said once, and the run fails.
rm -f "$data/prefs.db-shm"
mkdir "$data/prefs.db-shm"
rc=0
out="$("$bin" play --headless --levels 1 --data-dir "$data" 2>"$work/err")" || rc=$?
[ "$rc" -ne 0 ] || fail "a run whose progress was not saved exited 0"
[ "$(grep -c 'progress cannot be saved' "$work/err")" -eq 1 ] ||
  fail "not said exactly once: $(cat "$work/err")"
[[ "$(printf '%s\n' "$out" | tail -n 1)" == "summary levels=1 completed=1 "* ]] ||
  fail "the level was not played: $out"
rmdir "$data/prefs.db-shm"
[ "$("$bin" prefs list --data-dir "$data" | grep CurrentLevelNo)" = "CurrentLevelNo int 29" ] ||
  fail "the unsaved run changed the store"

# A read-only data directory (immutable, so that root is held to it too):
# the game plays on what is stored, says once that progress cannot be
# saved, and fails.
ro="$work/readonly"
"$bin" prefs set --data-dir "$ro" CurrentLevelNo int 5 || fail "prefs set"
if chattr +i "$ro" 2>/dev/null; then
  rc=0
  out="$("$bin" play --headless --levels 1 --data-dir "$ro" 2>"$work/err")" || rc=$?
  [ "$rc" -ne 0 ] || fail "a run on a read-only directory exited 0"
  [ "$(grep -c 'progress cannot be saved' "$work/err")" -eq 1 ] ||
    fail "read-only directory, not said exactly once: $(cat "$work/err")"
  [[ "$out" == *"level-start level=6 "* ]] || fail "not played from the stored level: $out"
  chattr -i "$ro"
fi

# Leaving for the background several times: a moment that falls while the
# app is away is part of that absence.
"$bin" play --headless --levels 3 --data-dir "$work/away" --debug-logs \
  --background-at 15 --background-at 8 --background-at 8.5 --background-for 2 \
  >/dev/null 2>"$work/err" || fail "backgrounded run failed"
[ "$(grep -c 'App State is Background' "$work/err")" -eq 2 ] ||
  fail "not away exactly twice: $(grep 'App State' "$work/err")"
[ "$(grep -c 'App State is Foreground' "$work/err")" -eq 2 ] ||
  fail "not back exactly twice: $(grep 'App State' "$work/err")"

# The reports a real service would drop or change: counted before the
# summary, after the invariants, and listed by `events --rejected`. The
# first run answers the age question, whose ">18" (the bot is an adult) GameAnalytics refuses.
judged="$work/judged"
out="$("$bin" play --headless --levels 2 --seed 1 --data-dir "$judged" 2>/dev/null)" ||
  fail "judged run failed"
last="$(printf '%s\n' "$out" | tail -n 3 | cut -d= -f1)"
[ "$last" = "$(printf 'invariants checks\nanalytics rejected\nsummary levels')" ] ||
  fail "the last lines are not invariants, analytics, summary: $(printf '%s\n' "$out" | tail -n 3)"
rejected="$(printf '%s\n' "$out" | sed -n 's/^analytics rejected=\([0-9]*\).*/\1/p')"
[ "${rejected:-0}" -gt 0 ] || fail "nothing rejected: $(printf '%s\n' "$out" | grep '^analytics')"
listed="$("$bin" events --data-dir "$judged" --rejected)" || fail "events --rejected failed"
[ "$(printf '%s\n' "$listed" | grep -c .)" -eq "$rejected" ] ||
  fail "the run counted $rejected, events --rejected lists: $listed"
[[ "$listed" == *'gameanalytics design "Age_Group: >18" | dropped (event_id_segment_characters: '* ]] ||
  fail "the age event is not listed as dropped: $listed"
json="$("$bin" events --data-dir "$judged" --rejected --json)" || fail "events --rejected --json"
[ "$(printf '%s\n' "$json" | grep -c '"outcome": "dropped"')" -eq "$rejected" ] ||
  fail "--json rows lack their verdicts: $json"
[ "$("$bin" events --data-dir "$judged" --json | grep -c '"outcome": "accepted"')" -gt 0 ] ||
  fail "--json shows no accepted reports"

[ "$failures" -eq 0 ] || exit 1
echo "play command: all checks passed"

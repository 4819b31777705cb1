#!/usr/bin/env bash
# scripts/check-includes over small trees of its own: a tree whose includes
# all point down passes; each kind of include that climbs back up fails with
# the file, the line and the include; the folders that choose implementations
# may include anything. $1 is the script.
set -uo pipefail
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# tree NAME: a fresh tree with every layer and a lawful include in each.
tree() {
  local t="$work/$1" d
  for d in platform runtime services services/ads gameplay level player ads/networks analytics \
    scenes/ui harness app; do
    mkdir -p "$t/$d"
  done
  printf '#include "platform/engine.h"\n#include <vector>\n' >"$t/runtime/engine.cpp"
  printf '#include "runtime/engine_core.h"\n#include "services/sim_callbacks.h"\n' \
    >"$t/services/ads/admob_sim.cpp"
  printf '#include "platform/physics.h"\n#include "level/ui_manager.h"\n#include "punch_types.h"\n' \
    >"$t/gameplay/punch_manager.cpp"
  printf '#include "ads/networks/showing_ad_flag.h"\n#include "gameplay/strike.h"\n' \
    >"$t/analytics/ga_events.h"
  printf '#include "services/ads/admob_sim.h"\n#include "runtime/engine_core.h"\n' \
    >"$t/scenes/ui/gameplay_ui.cpp"
  printf '#include "scenes/gameplay_scene.h"\n#include "gameplay/enemy.h"\n' >"$t/harness/bot.cpp"
  printf '#include "harness/bot.h"\n#include "services/ads/max_sim.h"\n' >"$t/app/main.cpp"
  echo "$t"
}

t="$(tree clean)"
out="$("$script" "$t" 2>&1)" || fail "a lawful tree failed: $out"

# Each case: the file, the include it gains, and whether that climbs back up.
cases=(
  "gameplay/punch_manager.cpp|runtime/engine_core.h|climbs"
  "level/ui_manager.cpp|services/ads/admob_sim.h|climbs"
  "ads/networks/google.cpp|scenes/ad_layer.h|climbs"
  "player/splash.h|harness/punch_bot.h|climbs"
  "runtime/engine.cpp|services/sim_callbacks.h|climbs"
  "runtime/engine.cpp|gameplay/enemy.h|climbs"
  "services/ads/admob_sim.cpp|ads/orchestration/remote_values.h|climbs"
  "services/ads/admob_sim.cpp|scenes/ad_layer.h|climbs"
  "analytics/ga_events.h|player/data_manager.h|down"
  "services/ads/admob_sim.cpp|services/journal/event_journal.h|down"
  "scenes/ui/gameplay_ui.cpp|harness/run_report.h|down"
)
i=0
for c in "${cases[@]}"; do
  IFS='|' read -r file header verdict <<<"$c"
  i=$((i + 1))
  t="$(tree "case$i")"
  printf '// a comment\n#include "%s"\n' "$header" >>"$t/$file"
  line="$(grep -n "#include \"$header\"" "$t/$file" | cut -d: -f1)"
  out="$("$script" "$t" 2>&1)"
  rc=$?
  if [ "$verdict" = climbs ]; then
    [ "$rc" -eq 1 ] || fail "$file including $header: exit $rc, not 1"
    grep -q "^$file:$line: .* may not include \"$header\"$" <<<"$out" ||
      fail "$file including $header: the breach is not named: $out"
    [ "$(grep -c 'may not include' <<<"$out")" -eq 1 ] ||
      fail "$file including $header: more than the one breach named: $out"
  else
    [ "$rc" -eq 0 ] || fail "$file including $header is lawful, but: $out"
  fi
done

# The checkout itself keeps the rule.
out="$("$script" 2>&1)" || fail "the checkout breaks the layers: $out"

[ "$failures" -eq 0 ] || exit 1
echo "check-includes: all cases pass"

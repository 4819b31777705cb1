# Sourced by the command-line tests with the knockabout binary as $1. Each
# test gets a work folder of its own, removed at exit, which is also its
# home, data home and temporary folder (never the real player's store,
# whatever the machine), and `fail`, which says what failed and counts it.
bin="$1"
work="$(mktemp -d)"
# A test may have made files immutable to stand in for a failing disk.
trap 'chattr -R -i "$work" 2>/dev/null; rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/xdg" TMPDIR="$work/tmp"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$TMPDIR"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

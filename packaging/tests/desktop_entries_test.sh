#!/bin/sh
# The applications menu's entries as installed: every Exec of every entry
# (the entry and each action) names a file that the installed tree holds,
# and each one, started as the menu starts it (in a terminal, the tree's
# programs first on PATH, a fresh home), runs the program to its closing
# screen; the record action leaves its record in the documents folder, the
# plain entry writes nothing.
#   desktop_entries_test.sh ROOT PREFIX [EMULATOR ARGS...]
#       ROOT an unpacked package (or an install's DESTDIR), PREFIX the
#       prefix inside it (/usr); with EMULATOR the program runs under it
#       (qemu-aarch64 -L /usr/aarch64-linux-gnu for the arm64 package)
#   desktop_entries_test.sh --install CMAKE BUILD_DIR
#       installs BUILD_DIR into a scratch root under a prefix of its own
#       first: the entries must follow the prefix of the install
# Without tmux the entries are not started, and the status is 77 (skipped).
set -u
tmp=$(mktemp -d)
sock=kalip-entries-$$
trap 'tmux -L "$sock" kill-server 2>/dev/null; rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if [ "${1:-}" = --install ]; then
  root=$tmp/root prefix=/opt/kalip-entries
  DESTDIR=$root "$2" --install "$3" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log"; echo "FAIL: cmake --install"; exit 1; }
  shift 3
else
  root=$1 prefix=$2
  shift 2
fi
# The entries start from a home of their own: the tree by its full path.
root=$(cd "$root" && pwd) || exit 1
bin=$root$prefix/bin

# The command an Exec line starts: its first word, quoted or not.
command_of() {
  case $1 in
    \"*) printf '%s\n' "$1" | sed 's/^"\([^"]*\)".*/\1/' ;;
    *) printf '%s\n' "${1%% *}" ;;
  esac
}

# Lines "GROUP<tab>COMMAND LINE" of every Exec of an entry.
execs_of() {
  awk '/^\[/ { group = $0; next }
       /^Exec=/ { sub(/^Exec=/, ""); print group "\t" $0 }' "$1"
}

entries=$(find "$root" -name '*.desktop' | sort)
[ -n "$entries" ] || fail "no desktop entry under $root"
tab=$(printf '\t')
for entry in $entries; do
  name=${entry#"$root"}
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "desktop-file-validate $name"
  fi
  grep -qx "Actions=record;" "$entry" || fail "$name has no record action"
  execs_of "$entry" >"$tmp/execs"
  grep -q "^\[Desktop Action record\]$tab" "$tmp/execs" || fail "$name: the record action runs nothing"
  while IFS="$tab" read -r group line; do
    cmd=$(command_of "$line")
    case $cmd in
      /*) [ -f "$root$cmd" ] && [ -x "$root$cmd" ] ||
            fail "$name $group: Exec names $cmd, which $root does not hold" ;;
      */*) fail "$name $group: Exec names $cmd, neither a full path nor a name on PATH" ;;
      *) [ -f "$bin/$cmd" ] && [ -x "$bin/$cmd" ] ||
           fail "$name $group: Exec names $cmd, which $prefix/bin does not hold" ;;
    esac
  done <"$tmp/execs"
done

if ! command -v tmux >/dev/null; then
  echo "tmux is not installed: the entries were not started"
  [ "$failures" -eq 0 ] && exit 77
  exit 1
fi

# The program under the emulator, by the name the entries and the record
# script call it by.
mkdir -p "$tmp/wrap"
if [ $# -gt 0 ]; then
  { echo '#!/bin/sh'; printf '%s ' "$@"; printf '"%s" "$@"\n' "$bin/kalip"; } >"$tmp/wrap/kalip"
  chmod +x "$tmp/wrap/kalip"
fi

# Waits until the terminal shows TEXT; false after about 20 s.
shows() {
  n=0
  while ! tmux -L "$sock" capture-pane -p 2>/dev/null | grep -q "$1"; do
    n=$((n + 1))
    [ $n -lt 200 ] || return 1
    [ -f "$run/status" ] && return 1
    sleep 0.1
  done
}

# start N GROUP COMMAND LINE: the Exec started in a terminal of 80 x 25
# and walked from the opening screen to the main menu and out.
start() {
  run=$tmp/run$1
  mkdir -p "$run/home"
  cmd=$(command_of "$3")
  args=${3#"$cmd"}
  case $3 in \"*) args=${3#\""$cmd"\"} ;; esac
  case $cmd in /*) cmd=$root$cmd ;; esac
  # Field codes (%f, %U ...) stand for files the menu would pass: none here.
  args=$(printf '%s' "$args" | sed 's/%[a-zA-Z]//g')
  cat >"$run/script" <<EOF
cd "$run/home"
HOME="$run/home" XDG_CONFIG_HOME="$run/home/.config" PATH="$tmp/wrap:$bin:\$PATH" \
  "$cmd" $args
echo \$? >"$run/status"
EOF
  before=$(date +%Y-%m-%d)
  tmux -L "$sock" new-session -d -x 80 -y 25 "sh $run/script"
  walked=yes
  # The opening screen, the main menu, the closing screen, the end.
  shows "DEVAM" && tmux -L "$sock" send-keys x &&
    shows "HESAPLARI" && tmux -L "$sock" send-keys 6 &&
    shows "BU PROGRAMI" && tmux -L "$sock" send-keys x || walked=no
  n=0
  while [ ! -f "$run/status" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
  after=$(date +%Y-%m-%d)
  if [ ! -f "$run/status" ]; then
    fail "$2: $3 did not end (walked: $walked); the terminal showed:"
    tmux -L "$sock" capture-pane -p | grep -v '^ *$' | head -20
    tmux -L "$sock" kill-server 2>/dev/null
    return
  fi
  tmux -L "$sock" kill-server 2>/dev/null
  [ "$walked" = yes ] || fail "$2: $3 did not show the opening screen, the menu and the closing screen"
  [ "$(cat "$run/status")" = 0 ] || fail "$2: $3 ended with status $(cat "$run/status")"
  files=$(cd "$run/home" && find . -type f | sort)
  case $2 in
    "[Desktop Action record]")
      record=
      for day in "$before" "$after"; do
        [ -f "$run/home/Documents/kalip-$day.txt" ] && record=$run/home/Documents/kalip-$day.txt
      done
      if [ -z "$record" ]; then
        fail "$2: no record in ~/Documents (the home holds: $files)"
      else
        head -1 "$record" | grep -q '^kalip [0-9]' ||
          fail "$2: the record does not begin with the run's heading: '$(head -1 "$record")'"
      fi
      ;;
    *) [ -z "$files" ] || fail "$2: wrote $files" ;;
  esac
}

n=0
for entry in $entries; do
  execs_of "$entry" >"$tmp/execs"
  while IFS="$tab" read -r group line; do
    n=$((n + 1))
    start "$n" "$group" "$line" </dev/null
  done <"$tmp/execs"
done

[ "$failures" -eq 0 ] && echo "desktop entries: every Exec is in the tree and starts the program"
[ "$failures" -eq 0 ]

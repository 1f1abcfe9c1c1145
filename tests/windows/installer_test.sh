#!/bin/sh
# The installer as a user meets it, under Wine (WINEPREFIX set):
#   pages     its pages, walked with the default button in English and in
#             Turkish (under Xvfb): no placeholder text, the project's
#             licence (packaging/copyright's) in both languages
#   entries   the Start menu's entries and what each starts, read through
#             the shell: kalip, "kalip (kayıt ile)", the manual in both
#             languages, the uninstaller; the list of programs' entry with
#             the program's icon
#   record    "kalip (kayıt ile)" started as the menu starts it, in a
#             console, with the Documents folder moved elsewhere: its
#             record in the moved folder, none in the profile's; a record
#             that cannot be opened: the message stays until Enter
#   removed   after the uninstaller, nothing of it left
# One line a check: "ok NAME" or "FAIL NAME: why".
#   installer_test.sh SETUP.exe INSTALLER_PAGES.exe SHORTCUT_INFO.exe COPYRIGHT
set -u
setup=$1 pages=$2 info=$3 copyright=$4
tmp=$(mktemp -d)
sock=kalip-installer-$$
xvfb=
cleanup() {
  tmux -L "$sock" kill-server 2>/dev/null
  wineserver -k 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
wine=${WINE:-/usr/lib/wine/wine64}
status=0
verdict() {  # NAME FAILURES
  if [ "$2" = "" ]; then echo "ok $1"; else
    printf '%s' "$2" | sed "s/^/FAIL $1: /"; status=1; fi
}
win() { "$wine" "$@" 2>/dev/null | tr -d '\r'; }

# A display of its own (Xvfb picks a free one), and Wine started afresh on
# it: its desktop takes the display of the first program it runs.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
n=0
while [ ! -s "$tmp/display" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
[ -s "$tmp/display" ] || { echo "FAIL pages: Xvfb did not start"; exit 1; }
wineserver -k 2>/dev/null
wineserver -w
export DISPLAY=":$(cat "$tmp/display")"

# Turkish for Wine needs the locale; a machine need not have it.
mkdir -p "$tmp/loc"
localedef -c -i tr_TR -f UTF-8 "$tmp/loc/tr_TR.UTF-8" 2>/dev/null
pf="$WINEPREFIX/drive_c/Program Files/kalip"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
setup_w=$("$wine" winepath -w "$setup" 2>/dev/null | tr -d '\r')

# uninstall: the uninstaller runs on from a copy of itself; its work is awaited.
uninstall() {
  "$wine" "$pf/uninstall.exe" /S >/dev/null 2>&1
  n=0
  while [ -e "$pf/kalip.exe" ] && [ $n -lt 100 ]; do sleep 0.2; n=$((n + 1)); done
  wineserver -w
}
# An earlier install, left by a test that stopped, goes first.
[ -e "$pf/uninstall.exe" ] && uninstall

# The licence as packaging/copyright words it: its paragraph, one line.
licence=$(sed -n '/^License:/,/^$/{/^ /p}' "$copyright" | sed 's/^ //' | tr '\n' ' ' | sed 's/ *$//')

# walk LANG OUT: the installer walked; its pages in OUT.
walk() {
  LANG=$1 LC_ALL= LC_MESSAGES= LOCPATH=$tmp/loc win "$pages" "$setup_w" >"$2"
}
# Why a walk's pages are wrong, or nothing.
pages_faults() {
  out=$1
  tail -1 "$out" | grep -qx '== end 0' || echo "the installer did not end with status 0: $(tail -1 "$out")"
  grep -c '^== page' "$out" | grep -qx '[45]' || echo "$(grep -c '^== page' "$out") pages, not 4 or 5"
  for placeholder in CPack 'No license provided' Nullsoft; do
    grep -qi "$placeholder" "$out" && echo "a page says '$placeholder': $(grep -i "$placeholder" "$out" | head -1 | cut -c1-120)"
  done
  text=$(grep '^RichEdit' "$out" | sed 's/\\n/ /g' | tr -s ' ')
  [ -n "$text" ] || echo "no licence page"
  case $text in *"$licence"*) ;; *) echo "the licence page lacks '$licence'" ;; esac
  case $text in *Türkçe*"Telif hakkı"*) ;; *) echo "the licence page has no Turkish part" ;; esac
}

# -- English pages, then what is installed.
walk C.UTF-8 "$tmp/pages-en"
faults=$(pages_faults "$tmp/pages-en")
grep -q '^Button: I &Agree' "$tmp/pages-en" || faults="${faults}the licence page is not in English
"
verdict pages-en "$faults"
[ -n "$faults" ] && sed 's/^/    /' "$tmp/pages-en" | cut -c1-160

faults=
folder=$(ls -d "$menu"/kalip* 2>/dev/null | head -1)
if [ -z "$folder" ]; then
  faults="no Start menu folder kalip*
"
else
  names=$(cd "$folder" && ls | sort | tr '\n' '|')
  want="Uninstall.lnk|kalip (kayıt ile).lnk|kalip kılavuzu.lnk|kalip manual.lnk|kalip.lnk|"
  [ "$names" = "$want" ] || faults="${faults}the Start menu holds '$names', not '$want'
"
  for f in "$folder"/*.lnk; do
    printf '%s\n' "$("$wine" winepath -w "$f" 2>/dev/null | tr -d '\r')"
  done >"$tmp/links"
  # The shortcuts' words, one NAME<tab>TARGET<tab>ARGUMENTS a line.
  set --
  while IFS= read -r l; do set -- "$@" "$l"; done <"$tmp/links"
  win "$info" "$@" | awk -F= '
    $1 == "link" { if (name != "") print name "\t" target "\t" args; n = split($2, p, "\\"); name = p[n] }
    $1 == "target" { target = substr($0, 8) }
    $1 == "arguments" { args = substr($0, 11) }
    END { if (name != "") print name "\t" target "\t" args }' >"$tmp/shortcuts"
  tab=$(printf '\t')
  while IFS="$tab" read -r name target args; do
    unix=$("$wine" winepath -u "$target" 2>/dev/null | tr -d '\r')
    [ -f "$unix" ] || faults="${faults}$name starts $target, which is not there
"
    case $name in
      "kalip.lnk") want_target='\kalip.exe' want_args= ;;
      "kalip (kayıt ile).lnk") want_target='\kalip.exe' want_args=--record-daily ;;
      "kalip kılavuzu.lnk") want_target='\KILAVUZ.html' want_args= ;;
      "kalip manual.lnk") want_target='\MANUAL.html' want_args= ;;
      "Uninstall.lnk") want_target='\uninstall.exe' want_args= ;;
      *) want_target=? want_args=? ;;
    esac
    case $target in *"$want_target") ;; *) faults="${faults}$name starts $target
" ;; esac
    [ "$args" = "$want_args" ] || faults="${faults}$name passes '$args', not '$want_args'
"
  done <"$tmp/shortcuts"
  [ "$(wc -l <"$tmp/shortcuts")" -eq 5 ] || faults="${faults}the shell read $(wc -l <"$tmp/shortcuts") shortcuts
"
fi
entry=$(win reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\kalip' /v DisplayIcon)
case $entry in *'\kalip.exe'*) ;; *) faults="${faults}the list of programs' entry has no icon of kalip.exe: $entry
" ;; esac
verdict entries "$faults"

# -- "kalip (kayıt ile)" as the menu starts it: the target and its
# arguments, in a console of its own (Wine's console in tmux).
record_target=$(awk -F'\t' '$1 == "kalip (kayıt ile).lnk" { print $2 }' "$tmp/shortcuts" 2>/dev/null)
record_args=$(awk -F'\t' '$1 == "kalip (kayıt ile).lnk" { print $3 }' "$tmp/shortcuts" 2>/dev/null)
profile_docs="$WINEPREFIX/drive_c/users/$(id -un)/Documents"
moved="$WINEPREFIX/drive_c/Belgeler"
# Wine makes the profile's Documents a link to the Unix home: a real
# folder here, so that nothing can reach the home.
if [ -L "$profile_docs" ]; then rm -f "$profile_docs"; fi
mkdir -p "$profile_docs"
rm -rf "$moved" && mkdir -p "$moved"
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
"$wine" reg add "$shell_folders" /v Personal /t REG_EXPAND_SZ /d 'C:\Belgeler' /f >/dev/null 2>&1
shows() {  # TEXT: the console shows it within 20 s
  n=0
  while ! tmux -L "$sock" capture-pane -p 2>/dev/null | grep -q "$1"; do
    n=$((n + 1)); [ $n -lt 200 ] || return 1; sleep 0.1
  done
}
start_entry() {  # the entry in a console 80 x 25; its status in $tmp/status
  rm -f "$tmp/status"
  printf '%s\n' "$record_target" "$record_args" >"$tmp/entry"
  cat >"$tmp/run" <<RUN
{ IFS= read -r target; IFS= read -r args; } <"$tmp/entry"
unset DISPLAY
"$wine" "\$target" \$args
echo \$? >"$tmp/status"
RUN
  tmux -L "$sock" new-session -d -x 80 -y 25 "sh $tmp/run"
}
ended() {
  n=0
  while [ ! -f "$tmp/status" ] && [ $n -lt 200 ]; do sleep 0.1; n=$((n + 1)); done
  [ -f "$tmp/status" ]
}
faults=
if [ -z "$record_target" ]; then
  faults="no shortcut kalip (kayıt ile).lnk
"
else
  before=$(date +%Y-%m-%d)
  start_entry
  walked=yes
  shows DEVAM && tmux -L "$sock" send-keys x && shows HESAPLARI && tmux -L "$sock" send-keys 6 &&
    shows "BU PROGRAMI" && tmux -L "$sock" send-keys x || walked=no
  ended || faults="${faults}it did not end; the console showed: $(tmux -L "$sock" capture-pane -p | grep -v '^ *$' | head -5)
"
  tmux -L "$sock" kill-server 2>/dev/null
  after=$(date +%Y-%m-%d)
  [ "$walked" = yes ] || faults="${faults}the opening screen, the menu and the closing screen did not show
"
  [ "$(cat "$tmp/status" 2>/dev/null)" = 0 ] || faults="${faults}status $(cat "$tmp/status" 2>/dev/null)
"
  day=
  for d in "$before" "$after"; do [ -f "$moved/kalip-$d.txt" ] && day=$d; done
  if [ -z "$day" ]; then
    faults="${faults}no kalip-DAY.txt in the moved Documents folder (it holds: $(ls "$moved"))
"
  else
    head -1 "$moved/kalip-$day.txt" | grep -q '^kalip [0-9]' ||
      faults="${faults}the record does not begin with the run's heading
"
  fi
  ls "$profile_docs" | grep -q kalip && faults="${faults}a record went into the profile's Documents, not the moved one
"
  # A day's file that cannot be opened (a folder has its name): the
  # message, kept on the screen until Enter, and status 2.
  day=$(date +%Y-%m-%d)
  rm -rf "$moved/kalip-$day.txt" && mkdir "$moved/kalip-$day.txt"
  start_entry
  if shows "Enter: pencereyi kapat"; then
    sleep 0.5
    [ -f "$tmp/status" ] && faults="${faults}the failure's message did not wait for Enter
"
    tmux -L "$sock" capture-pane -p | grep -q "kalip:" || faults="${faults}no message of kalip's before 'Enter'
"
    tmux -L "$sock" send-keys Enter
  else
    faults="${faults}a record that cannot be opened shows no 'Enter: pencereyi kapat': $(tmux -L "$sock" capture-pane -p | grep -v '^ *$' | head -3)
"
  fi
  ended || faults="${faults}the failure did not end after Enter
"
  tmux -L "$sock" kill-server 2>/dev/null
  [ "$(cat "$tmp/status" 2>/dev/null)" = 2 ] || faults="${faults}the failure's status is $(cat "$tmp/status" 2>/dev/null), not 2
"
fi
"$wine" reg add "$shell_folders" /v Personal /t REG_EXPAND_SZ /d '%USERPROFILE%\Documents' /f >/dev/null 2>&1
rm -rf "$moved"
verdict record "$faults"

uninstall
faults=
[ -e "$pf" ] && faults="${faults}$pf is still there: $(ls "$pf")
"
ls -d "$menu"/kalip* >/dev/null 2>&1 && faults="${faults}the Start menu folder is still there
"
win reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\kalip' | grep -q DisplayName &&
  faults="${faults}the list of programs still names kalip
"
verdict removed "$faults"

# -- Turkish pages: the same installer in the language of a Turkish Windows.
walk tr_TR.UTF-8 "$tmp/pages-tr"
faults=$(pages_faults "$tmp/pages-tr")
grep -q '^Button: &Katılıyorum' "$tmp/pages-tr" || faults="${faults}the licence page is not in Turkish
"
verdict pages-tr "$faults"
[ -n "$faults" ] && sed 's/^/    /' "$tmp/pages-tr" | cut -c1-160
uninstall
exit $status

# Shared by the set-up commands: install Debian packages that are missing.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Keeps apt's output (with its status lines, APT::Status-Fd=1) in the log
# and says on the terminal, once each, when a phase begins.
apt_phases() {
  local log=$1 line seen=" "
  phase() {
    case $seen in *" $1 "*) return ;; esac
    seen+="$1 "
    echo "  $2"
  }
  while IFS= read -r line; do
    case $line in
      dlstatus:*"Retrieving file 1 of 1") phase download "downloading 1 package" ;;
      dlstatus:*"Retrieving file "*) phase download "downloading ${line##* of } packages" ;;
      pmstatus:*:Unpacking*) phase unpack "unpacking" ;;
      pmstatus:*:Configuring* | pmstatus:*:Installed*) phase setup "setting up" ;;
      dlstatus:* | pmstatus:* | dpkg-exec:*) ;;
      *) printf '%s\n' "$line" >>"$log" ;;
    esac
  done
}

# apt's and debconf's output goes to KALIP_INSTALL_LOG (tools/test sets it to
# the stage's install log); the terminal gets one line an install and one a
# phase of it, and the log's tail when it fails. The package lists are
# fetched once a run: KALIP_APT_UPDATED is passed on to the commands a run
# starts. With --no-recommends first, what the packages only recommend stays
# out (wine recommends a desktop's worth that no test here needs).
install_missing() {
  local missing=() p log=${KALIP_INSTALL_LOG:-build/install.log} extra=()
  if [ "${1:-}" = --no-recommends ]; then extra=(--no-install-recommends); shift; fi
  for p in "$@"; do
    case " ${missing[*]} " in *" $p "*) continue ;; esac
    dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "installing: ${missing[*]}"
  mkdir -p "$(dirname "$log")"
  local from=$(( $( { cat "$log" 2>/dev/null || true; } | wc -l) + 1 ))  # this install's lines
  local start=$SECONDS status=0
  local -
  set -o pipefail
  # Others may be installing: wait for apt's lock rather than fail. Its
  # messages in English, which apt_phases reads.
  local apt=(env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600
    -o APT::Status-Fd=1)
  if [ -z "${KALIP_APT_UPDATED:-}" ]; then
    echo "  fetching the package lists (apt-get update)"
    as_root "${apt[@]}" update 2>&1 | sed '/^dlstatus:/d' >>"$log" || status=$?
    [ "$status" -eq 0 ] || {
      tail -n +$from "$log" | tail -20; echo "apt-get update failed: $log"; return 1; }
    export KALIP_APT_UPDATED=1
  fi
  as_root "${apt[@]}" install -y "${extra[@]}" "${missing[@]}" 2>&1 | apt_phases "$log" || status=$?
  [ "$status" -eq 0 ] || {
    tail -n +$from "$log" | tail -20; echo "installing ${missing[*]} failed: $log"; return 1; }
  echo "  installed in $((SECONDS - start)) s"
}

# Shared by the set-up commands: install Debian packages that are missing.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# apt's and debconf's output goes to KALIP_INSTALL_LOG (tools/test sets it to
# the stage's install log); the terminal gets one line an install, and the
# log's tail when it fails. The package lists are fetched once a run:
# KALIP_APT_UPDATED is passed on to the commands a run starts.
# With --no-recommends first, what the packages only recommend stays out
# (wine recommends a desktop's worth that no test here needs).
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
  # Others may be installing: wait for apt's lock rather than fail.
  local apt=(apt-get -q -o DPkg::Lock::Timeout=600)
  if [ -z "${KALIP_APT_UPDATED:-}" ]; then
    as_root "${apt[@]}" update >>"$log" 2>&1 || {
      tail -n +$from "$log" | tail -20; echo "apt-get update failed: $log"; return 1; }
    export KALIP_APT_UPDATED=1
  fi
  as_root env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y "${extra[@]}" "${missing[@]}" \
    >>"$log" 2>&1 || {
      tail -n +$from "$log" | tail -20; echo "installing ${missing[*]} failed: $log"; return 1; }
}

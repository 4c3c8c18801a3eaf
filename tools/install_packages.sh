#!/usr/bin/env bash
# Installs those of the Debian packages named that are missing, without
# asking (apt-get as root, or through sudo where it needs no password).
# A package that cannot be installed is said so and skipped: the build
# works without the optional ones, and the tests that need one say so.
# Usage: tools/install_packages.sh PACKAGE...
set -uo pipefail

apt_get() {
  if [ "$(id -u)" -eq 0 ]; then
    apt-get "$@"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo -n apt-get "$@"
  else
    return 1
  fi
}

log="${TMPDIR:-/tmp}/durvo-apt.log"
for package in "$@"; do
  dpkg -s "$package" >/dev/null 2>&1 && continue
  echo "durvo2: installing $package"
  { apt_get install -y -q "$package" ||
    { apt_get update -q && apt_get install -y -q "$package"; }; } \
    </dev/null >>"$log" 2>&1 ||
    echo "durvo2: $package could not be installed (see $log)"
done
exit 0

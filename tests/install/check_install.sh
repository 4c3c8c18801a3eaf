#!/bin/sh
# Installs the build into a scratch prefix and checks that everything a
# user needs lands where the README says: the tool, both man pages and the
# example table and log.
#
#   sh check_install.sh BUILD_DIR
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
status=0
for file in bin/durvo2 share/man/man1/durvo2.1 share/man/de/man1/durvo2.1 \
            share/doc/durvo2/examples/durvo.cfg \
            share/doc/durvo2/examples/mailer.log; do
  if [ ! -s "$prefix/$file" ]; then
    echo "not installed: $file"
    status=1
  fi
done
if ! grep -q 'Benutzerbefehle' "$prefix/share/man/de/man1/durvo2.1" 2>/dev/null; then
  echo "the German man page is not the German page"
  status=1
fi
"$prefix/bin/durvo2" --version >/dev/null || status=1
[ "$status" -eq 0 ] && echo "ok: installed into a scratch prefix"
exit "$status"

#!/bin/sh
# Fails when the man page gives groff anything to complain about.
#
#   sh check_man_page.sh MANPAGE
#
# groff formats a faulty page anyway and still exits 0: an unknown macro, a
# bad escape or a line that starts with a stray dot or apostrophe only shows
# as a warning, and the reader gets a page with text missing or mangled. So
# any output at all counts as a failure, not only the exit status. `-ww`
# turns on every warning; `-z` throws the formatted page away.
#
# Exit status: 0 clean, 1 warnings or errors (printed), 2 wrong usage,
# 77 groff not installed (CTest's SKIP_RETURN_CODE).
#
# Nothing but shell builtins runs before the groff check, so that the test
# skips cleanly on a system without groff.

if [ "$#" -ne 1 ]; then
  printf 'usage: sh check_man_page.sh MANPAGE\n' >&2
  exit 2
fi
page=$1

if ! command -v groff >/dev/null 2>&1; then
  printf 'groff is not installed; cannot check %s, skipping\n' "$page"
  exit 77
fi

# groff reads a missing file as empty input after one error line; say it
# plainly instead.
if [ ! -f "$page" ] || [ ! -r "$page" ]; then
  printf 'FAIL: man page %s not found or not readable\n' "$page"
  exit 1
fi

output=$(groff -ww -z -man "$page" 2>&1)
status=$?

if [ "$status" -ne 0 ] || [ -n "$output" ]; then
  printf 'FAIL: groff -ww -z -man %s gave exit status %s' "$page" "$status"
  if [ -n "$output" ]; then
    printf ' and printed:\n%s\n' "$output"
  else
    printf '\n'
  fi
  exit 1
fi

# An empty page, or one cut off before its NAME section, formats without a
# word from groff. Every man page has its title line and the NAME section
# that whatis and apropos read.
if ! grep -q '^\.TH ' "$page" || ! grep -q '^\.SH NAME$' "$page"; then
  printf 'FAIL: %s lacks its .TH line or its .SH NAME section\n' "$page"
  exit 1
fi

printf 'ok: %s renders without warnings\n' "$page"
exit 0

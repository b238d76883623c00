#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The locale scripts/demo gives the console: the caller's own, and the Czech one only where the
# caller chose none.
#   demo_locale_test.sh SOURCE_DIR
set -euo pipefail
demo=$1/scripts/demo
if ! locale -a 2>/dev/null | grep -qi '^cs_CZ\.utf-\?8$'; then
  echo "no Czech locale on this machine (scripts/install-deps generates it)"
  exit 77
fi

failures=0
# LANG of the caller (empty: unset) | LANG the console gets
while IFS='|' read -r given expected; do
  if [ -z "$given" ]; then
    got=$(env -u LANG -u LC_ALL "$demo" --print-locale)
  else
    got=$(env -u LC_ALL LANG="$given" "$demo" --print-locale)
  fi
  if [ "$got" != "$expected" ]; then
    echo "FAILED: LANG='$given' gives the demo LANG='$got', expected '$expected'" >&2
    failures=$((failures + 1))
  fi
done <<'CASES'
en_US.UTF-8|en_US.UTF-8
en_GB.UTF-8|en_GB.UTF-8
de_DE.UTF-8|de_DE.UTF-8
cs_CZ.UTF-8|cs_CZ.UTF-8
|cs_CZ.UTF-8
C|cs_CZ.UTF-8
C.UTF-8|cs_CZ.UTF-8
POSIX|cs_CZ.UTF-8
CASES

# A chosen LC_ALL outranks LANG anyway; the demo leaves LANG as it is.
got=$(env LC_ALL=C.UTF-8 LANG=C "$demo" --print-locale)
[ "$got" = "C" ] || { echo "FAILED: with LC_ALL the demo changed LANG to '$got'" >&2; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "the demo follows the caller's locale"
exit "$failures"

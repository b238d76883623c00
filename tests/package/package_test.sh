#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a plant gets it: built by scripts/package, checked by lintian (no error,
# no warning that is not overridden with its reason), unpacked into a temporary root whose
# programs then run from there without a display (quilm-protokol on a working folder with stored
# sessions that SEED makes); its dependencies resolve in the archive as on a machine that has
# nothing installed.
#   package_test.sh SOURCE_DIR BUILD_DIR VERSION SEED
set -euo pipefail
source_dir=$1
build_dir=$2
version=$3
seed=$4

for tool in dpkg-deb dpkg-buildflags dpkg-shlibdeps lintian desktop-file-validate; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed; scripts/install-deps installs it"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# Fewer jobs than the machine has: the other tests run meanwhile.
QUILM_JOBS=4 "$source_dir/scripts/package" --no-install-deps --build-dir "$build_dir" \
  --output "$work" >"$work/package.log" 2>&1 || {
  cat "$work/package.log"
  echo "FAILED: scripts/package" >&2
  exit 1
}
architecture=$(dpkg --print-architecture)
deb="$work/quilm_${version}_${architecture}.deb"
if [ ! -f "$deb" ]; then
  ls "$work"
  echo "FAILED: scripts/package made no $(basename "$deb")" >&2
  exit 1
fi
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

# lintian says it runs as root on CI; only its findings count.
if ! lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1; then
  cat "$work/lintian.log"
  fail "lintian found errors or warnings"
fi

root="$work/root"
dpkg-deb -x "$deb" "$root"

# Run as from a desktop session without one: no display, no platform plugin chosen.
run_bare() {
  (cd "$work" && env -i PATH=/usr/bin:/bin HOME="$work" "$@")
}
if ! output=$(run_bare "$root/usr/bin/quilm" --version 2>&1); then
  fail "the unpacked quilm --version failed: $output"
elif ! [[ "$output" =~ ^quilm\ $version\ \(revize\ [^\)]+\)$ ]]; then
  fail "the unpacked quilm --version printed '$output'"
fi
run_bare "$root/usr/bin/quilm" --help >/dev/null 2>&1 || fail "the unpacked quilm --help failed"
run_bare "$root/usr/bin/quilm-sim" --help >/dev/null 2>&1 || fail "the unpacked quilm-sim --help failed"

# quilm-protokol in a working folder as the console leaves it: the verdicts as exit codes, the
# report, the workbook, and the database as it was.
"$seed" "$work/line"
database="$work/line/XLS_INI/quilm.db"
database_before=$(sha256sum <"$database"; stat -c %Y "$database")
protokol() {
  (cd "$work/line" && env -i PATH=/usr/bin:/bin HOME="$work" "$root/usr/bin/quilm-protokol" "$@")
}
status=0
protokol OK-1 --xlsx "$work/OK-1.xlsx" --pdf "$work/OK-1.pdf" >"$work/ok.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "quilm-protokol OK-1 exited with $status: $(cat "$work/ok.txt")"
grep -qx 'Výsledek: OK' "$work/ok.txt" || fail "quilm-protokol OK-1 printed no verdict OK: $(cat "$work/ok.txt")"
[ -s "$work/OK-1.xlsx" ] || fail "quilm-protokol OK-1 --xlsx wrote no workbook"
[ "$(head -c 4 "$work/OK-1.pdf" 2>/dev/null)" = "%PDF" ] || fail "quilm-protokol OK-1 --pdf wrote no PDF"
status=0
protokol NOK-1 --json >"$work/nok.json" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "quilm-protokol NOK-1 exited with $status, not 1: $(cat "$work/nok.json")"
grep -q '"verdict": "NOK"' "$work/nok.json" || fail "quilm-protokol NOK-1 --json: $(cat "$work/nok.json")"
status=0
protokol A17 >"$work/missing.txt" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "quilm-protokol of a missing reference exited with $status, not 2"
[ "$(sha256sum <"$database"; stat -c %Y "$database")" = "$database_before" ] ||
  fail "quilm-protokol changed the database"

# The English translation where the programs look for it first.
[ -s "$root/usr/share/quilm/translations/quilm_en.qm" ] ||
  fail "/usr/share/quilm/translations/quilm_en.qm is missing"

# The shipped template is the one the console has compiled in.
cmp -s "$source_dir/resources/protokol.xlsx" "$root/usr/share/quilm/protokol.xlsx" ||
  fail "/usr/share/quilm/protokol.xlsx is not resources/protokol.xlsx"

# Every menu entry is valid and starts a program, with an icon, of this package.
for entry in "$root"/usr/share/applications/*.desktop; do
  desktop-file-validate "$entry" || fail "$(basename "$entry") is not a valid desktop entry"
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -x "$root/usr/bin/$program" ] || fail "$(basename "$entry") starts $program, not in the package"
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
    fail "$(basename "$entry") shows the icon $icon, not in the package"
done

# On a machine with nothing installed, apt finds everything the package depends on. Needs
# Debian's package lists; a machine without them says so and skips only this.
if apt-cache policy libqt6core6 2>/dev/null | grep -q 'Candidate: [0-9]'; then
  : >"$work/empty-status"
  if ! apt-get install --simulate -o Dir::State::status="$work/empty-status" "$deb" \
    >"$work/apt.log" 2>&1; then
    cat "$work/apt.log"
    fail "apt cannot install the package on an empty machine"
  fi
else
  echo "no Debian package lists (apt-get update): the dependencies were not resolved"
fi

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "$(basename "$deb"): lintian clean, unpacked programs run, dependencies resolve"

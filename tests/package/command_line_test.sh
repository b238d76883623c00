#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quilm --version and --help: answered without a display and without touching the working
# folder; the revision they report, from a git work tree, from a source archive and from
# neither.
#   command_line_test.sh QUILM SOURCE_DIR VERSION
set -euo pipefail
quilm=$1
source_dir=$2
version=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# No display, no platform plugin chosen, started in an empty folder.
run_bare() {
  (cd "$work/cwd" && env -i PATH=/usr/bin:/bin HOME="$work" "$quilm" "$@")
}
mkdir "$work/cwd"

in_git=0
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
  in_git=1
  expected_revision=$(git --no-optional-locks -C "$source_dir" describe --tags --always --dirty)
fi

for option in --version -v; do
  if ! output=$(run_bare "$option" 2>&1); then
    fail "quilm $option exited with an error: $output"
  elif [ "$in_git" -eq 1 ] && [ "$output" != "quilm $version (revize $expected_revision)" ]; then
    fail "quilm $option printed '$output', expected 'quilm $version (revize $expected_revision)'" \
      "(built before the last commit?)"
  elif ! [[ "$output" =~ ^quilm\ $version\ \(revize\ [^\)]+\)$ ]]; then
    fail "quilm $option printed '$output'"
  fi
done

for option in --help -h; do
  if ! output=$(run_bare "$option" 2>&1); then
    fail "quilm $option exited with an error: $output"
    continue
  fi
  # The call, then two lines on the working folder and its initialisation file.
  [ "$(printf '%s\n' "$output" | wc -l)" -eq 3 ] || fail "quilm $option printed not 3 lines: $output"
  grep -q 'XLS_INI/inicializace.ini' <<<"$output" || fail "quilm $option names no INI: $output"
done

# Under an English locale the answer is English (Czech where the machine lacks the locale, as
# for every window).
if locale -a 2>/dev/null | grep -qi '^en_US\.utf-\?8$'; then
  english=$(cd "$work/cwd" && env -i PATH=/usr/bin:/bin HOME="$work" LANG=en_US.UTF-8 "$quilm" --help)
  grep -q '^Usage: quilm' <<<"$english" || fail "quilm --help under en_US.UTF-8 is not English: $english"
  english=$(cd "$work/cwd" && env -i PATH=/usr/bin:/bin HOME="$work" LANG=en_US.UTF-8 "$quilm" --version)
  [[ "$english" =~ ^quilm\ $version\ \(revision\ [^\)]+\)$ ]] ||
    fail "quilm --version under en_US.UTF-8 is not English: $english"
else
  echo "no en_US.UTF-8 locale (scripts/install-deps generates it): the English answer is not checked"
fi

[ -z "$(ls -A "$work/cwd")" ] || fail "quilm --version/--help wrote into the working folder: $(ls -A "$work/cwd")"

# The revision the build writes in, as cmake/source_revision.cmake finds it.
revision_of() {
  cmake -DSOURCE_DIR="$1" -DOUTPUT="$work/revision.cpp" -DVERSION="$version" \
    -P "$source_dir/cmake/source_revision.cmake"
  sed -n 's/.*source_revision = "\(.*\)";/\1/p' "$work/revision.cpp"
}

if [ "$in_git" -eq 1 ]; then
  got=$(revision_of "$source_dir")
  [ "$got" = "$expected_revision" ] || fail "work tree: revision '$got', expected '$expected_revision'"

  # A source archive made by git archive carries its commit in cmake/source_revision.txt.
  mkdir "$work/archive"
  git -C "$source_dir" archive HEAD cmake | tar -x -C "$work/archive"
  commit=$(git -C "$source_dir" rev-parse --short HEAD)
  got=$(revision_of "$work/archive")
  [ "$got" = "$commit" ] || fail "source archive: revision '$got', expected '$commit'"
else
  echo "not a git work tree: the revisions of a work tree and of an archive are not checked"
fi

# Neither git nor an archive (the file still holds git's placeholder): no revision, and the
# program says it is unknown.
mkdir -p "$work/plain/cmake"
printf '$Format:%%h$\n' >"$work/plain/cmake/source_revision.txt"
got=$(revision_of "$work/plain")
[ -z "$got" ] || fail "plain copy: revision '$got', expected none"

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "quilm --version and --help answer without a display; revisions as expected"

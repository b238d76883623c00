# SPDX-License-Identifier: GPL-3.0-or-later
# Writes OUTPUT, a C++ source with the program's VERSION and the revision of the sources in
# SOURCE_DIR. Run at every build; the file is rewritten only when its text changes, so an
# unchanged revision rebuilds nothing.
#
# The revision is, in this order: `git describe` of the work tree ("-dirty" when it holds
# uncommitted changes); the commit that `git archive` wrote into source_revision.txt when the
# sources come from an archive; otherwise empty, and the program says it is unknown.

set(revision "")
find_program(git_program git)
if(git_program)
  # --no-optional-locks: a build must not take the index lock from a commit running meanwhile.
  execute_process(
    COMMAND ${git_program} --no-optional-locks -C ${SOURCE_DIR} describe --tags --always --dirty
    OUTPUT_VARIABLE revision
    OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET
    RESULT_VARIABLE git_result)
  if(NOT git_result EQUAL 0)
    set(revision "")
  endif()
endif()
if(revision STREQUAL "" AND EXISTS ${SOURCE_DIR}/cmake/source_revision.txt)
  file(STRINGS ${SOURCE_DIR}/cmake/source_revision.txt archived LIMIT_COUNT 1)
  # Outside an archive the file still holds git's placeholder, which is no commit.
  if(archived MATCHES "^[0-9a-f]+$")
    set(revision ${archived})
  endif()
endif()

set(text "// Written by the build (cmake/source_revision.cmake); not kept in the sources.
#include \"version/version.h\"

namespace quilm {
const char* const program_version = \"${VERSION}\";
const char* const source_revision = \"${revision}\";
} // namespace quilm
")
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "${text}" @ONLY)

# Run at build time (cmake -P): writes the source tree's git revision into
# OUTPUT as TELVANA_REVISION, the short commit id with "+" appended
# when tracked files differ from it, or "" outside a git checkout. The file
# is rewritten only when the text changes, so an unchanged revision
# recompiles nothing.
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short HEAD
  OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed)
  set(revision "")
else()
  execute_process(COMMAND git -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
    OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(changes)
    string(APPEND revision "+")
  endif()
endif()
set(text "// Made by cmake/revision.cmake.\n#define TELVANA_REVISION \"${revision}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()

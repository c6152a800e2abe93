# Writes OUTPUT, a header with the build number: BUILD_NUMBER when given, else the number
# of commits on the branch checked out in SOURCE_DIR, else 1. The file is rewritten only
# when the number changes, so that an unchanged number rebuilds nothing.
set(number "${BUILD_NUMBER}")
if(NOT number)
  set(number 1)
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
                    WORKING_DIRECTORY ${SOURCE_DIR}
                    OUTPUT_VARIABLE count OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE result ERROR_QUIET)
    if(result EQUAL 0 AND count)
      set(number ${count})
    endif()
  endif()
endif()
set(text "#pragma once\n\n// Stamped by the build: the build number of this program.\n#define OSTREL_BUILD_STRING \"${number}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()

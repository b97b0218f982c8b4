# Warnings apply to project code only (qk_* targets), never to third-party
# headers, which come in as system includes through their imported targets.
# -Werror is for the project's own builds (QK_WERROR, on in scripts/test.sh);
# a consumer's newer compiler must not fail the build on a new warning.
#
# Two warnings of GCC's that are wrong where they fire here are off where
# they fire: -Wrestrict of GCC 12 at -O3 reports overlapping copies inside
# the standard library for "literal" + std::string&& (GCC 13 no longer
# does); -Wmaybe-uninitialized at -Os reads the value of an engaged
# std::optional<int> as possibly uninitialised once it has been reset.
function(qk_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    target_compile_options(${target} PRIVATE $<$<CONFIG:MinSizeRel>:-Wno-maybe-uninitialized>)
  endif()
  if(QK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# qk_test(NAME SOURCES... LIBS ...) adds a GoogleTest binary registered with CTest.
function(qk_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
      QK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      QK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  qk_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS "${T_LABELS}")
endfunction()

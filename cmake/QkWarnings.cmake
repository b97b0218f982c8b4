# Warnings apply to project code only (qk_* targets), never to third-party
# headers, which come in as system includes through their imported targets.
function(qk_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Werror)
endfunction()

# qk_layer(NAME DEPS...) makes the library target qk_NAME from every source
# under src/NAME, linked to the given lower layers.
function(qk_layer name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(has_cpp FALSE)
  foreach(s IN LISTS srcs)
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(qk_${name} STATIC ${srcs})
    target_include_directories(qk_${name} PUBLIC ${PROJECT_SOURCE_DIR}/include
                               PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(qk_${name} PUBLIC ${ARGN})
    qk_warnings(qk_${name})
  else()
    add_library(qk_${name} INTERFACE)
    target_include_directories(qk_${name} INTERFACE ${PROJECT_SOURCE_DIR}/include)
    target_link_libraries(qk_${name} INTERFACE ${ARGN})
  endif()
  add_library(qk::${name} ALIAS qk_${name})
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

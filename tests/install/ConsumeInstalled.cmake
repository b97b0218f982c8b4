# The install-and-consume test: installs the build tree into a fresh prefix,
# then builds and runs the two examples as a consumer would, three ways:
#   1. find_package(Quorvelkit 0.2) against the installed prefix,
#   2. pkg-config --cflags --libs quorvelkit against the same prefix,
#   3. add_subdirectory of the source tree (no install).
# The consumer builds cannot find GoogleTest or Google Benchmark, so a
# dependency on them that leaks to consumers fails here.
# Arguments: -DSOURCE_DIR= -DBINARY_DIR= -DWORK_DIR= -DCXX= -DGENERATOR= -DSHARED=
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " cmd "${ARGN}")
    message(FATAL_ERROR "failed (${rc}): ${cmd}\n${out}")
  endif()
endfunction()

# Both examples must run and write a PNG (the signature's first bytes).
function(run_examples dir what)
  run(${dir}/led_panel --png ${dir}/led_panel.png)
  run(${dir}/form_file ${SOURCE_DIR}/examples/panel.dfm --png ${dir}/form_file.png)
  foreach(png led_panel.png form_file.png)
    file(READ ${dir}/${png} head LIMIT 4 HEX)
    if(NOT head STREQUAL "89504e47")
      message(FATAL_ERROR "${what}: ${png} is not a PNG")
    endif()
  endforeach()
  message(STATUS "${what}: both examples built and ran")
endfunction()

set(no_test_deps -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix})
foreach(f include/quorvelkit/Quorvelkit.h lib/cmake/Quorvelkit/QuorvelkitConfig.cmake
          lib/cmake/Quorvelkit/QuorvelkitConfigVersion.cmake lib/pkgconfig/quorvelkit.pc)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "the install has no ${f}")
  endif()
endforeach()

# 1. find_package
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples -B ${WORK_DIR}/find -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix} ${no_test_deps})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/find)
run_examples(${WORK_DIR}/find "find_package")

# A version the package does not satisfy is refused.
file(WRITE ${WORK_DIR}/too-new/CMakeLists.txt
     "cmake_minimum_required(VERSION 3.25)\nproject(p CXX)\nfind_package(Quorvelkit 0.9 REQUIRED)\n")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK_DIR}/too-new -B ${WORK_DIR}/too-new/b
                        -DCMAKE_PREFIX_PATH=${prefix} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(rc EQUAL 0)
  message(FATAL_ERROR "find_package(Quorvelkit 0.9) accepted version 0.2")
endif()

# 2. pkg-config, the way a Makefile would use it.
find_program(PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
set(static_flag --static)
if(SHARED)
  set(static_flag "")
endif()
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs ${static_flag} quorvelkit
                OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pkg-config does not find quorvelkit in ${prefix}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
file(MAKE_DIRECTORY ${WORK_DIR}/pc)
run(${CXX} -std=c++20 ${SOURCE_DIR}/examples/led_panel.cpp -o ${WORK_DIR}/pc/led_panel ${flags}
    -Wl,-rpath,${prefix}/lib)
run(${WORK_DIR}/pc/led_panel --png ${WORK_DIR}/pc/led_panel.png)
message(STATUS "pkg-config: led_panel built and ran")

# 3. add_subdirectory of the source tree, with none of its tests.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples -B ${WORK_DIR}/subdir -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DQUORVELKIT_SOURCE_DIR=${SOURCE_DIR} -DBUILD_SHARED_LIBS=${SHARED}
    ${no_test_deps})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/subdir --parallel 4)
run_examples(${WORK_DIR}/subdir "add_subdirectory")

# qk_layer(NAME [EXCLUDE REGEX] DEPS...) makes the library of one layer from
# every source under src/NAME (minus the paths matching EXCLUDE), linked
# publicly to the given lower layers and third-party targets.
#
# The headers need C++20, which the targets pass on to whoever links them.
# Every layer is a target qk_NAME, reachable in the build as qk::NAME and as
# Quorvelkit::NAME (the name an installed package gives it, so a project that
# adds Quorvelkit as a subdirectory links the same names). The files are
# libquorvelkit_NAME.a, or with BUILD_SHARED_LIBS libquorvelkit_NAME.so.0.2
# (the SONAME carries major and minor: before 1.0 a minor release may break
# the binary interface).
#
# Shared libraries export the project's namespace (qk::) and nothing else:
# cmake/quorvelkit.map is the linker version script, see its comments.
function(qk_layer name)
  cmake_parse_arguments(L "" "EXCLUDE" "" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${L_EXCLUDE}")
  endif()
  set(has_cpp FALSE)
  foreach(s IN LISTS srcs)
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  set(include_dirs $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
                   $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  if(has_cpp)
    add_library(qk_${name} ${srcs})
    target_include_directories(qk_${name} PUBLIC ${include_dirs}
                               PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(qk_${name} PUBLIC ${L_UNPARSED_ARGUMENTS})
    target_compile_features(qk_${name} PUBLIC cxx_std_20)
    set_target_properties(qk_${name} PROPERTIES
        OUTPUT_NAME quorvelkit_${name}
        VERSION ${PROJECT_VERSION}.0
        SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}
        # Installed shared layers find the layers below them beside themselves.
        INSTALL_RPATH "$ORIGIN")
    get_target_property(type qk_${name} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      target_link_options(qk_${name} PRIVATE
          "LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/quorvelkit.map"
          "LINKER:--no-undefined")
      set_property(TARGET qk_${name} APPEND PROPERTY
          LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/quorvelkit.map)
    endif()
    qk_warnings(qk_${name})
  else()
    add_library(qk_${name} INTERFACE)
    target_include_directories(qk_${name} INTERFACE ${include_dirs})
    target_link_libraries(qk_${name} INTERFACE ${L_UNPARSED_ARGUMENTS})
    target_compile_features(qk_${name} INTERFACE cxx_std_20)
  endif()
  set_target_properties(qk_${name} PROPERTIES EXPORT_NAME ${name})
  set_property(GLOBAL APPEND PROPERTY QK_LAYER_TARGETS qk_${name})
  add_library(qk::${name} ALIAS qk_${name})
  add_library(Quorvelkit::${name} ALIAS qk_${name})
endfunction()

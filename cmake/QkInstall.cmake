# Install rules and the package a consumer finds:
#   find_package(Quorvelkit 0.2 REQUIRED)
#   target_link_libraries(app PRIVATE Quorvelkit::quorvelkit)   # or ::pack, ::gdi, ...
# and pkg-config --cflags --libs quorvelkit.
include(CMakePackageConfigHelpers)

set(QK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quorvelkit)
get_property(qk_layer_targets GLOBAL PROPERTY QK_LAYER_TARGETS)

install(TARGETS ${qk_layer_targets} qk_quorvelkit
        EXPORT QuorvelkitTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime
                NAMELINK_COMPONENT Development
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/quorvelkit
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development
        FILES_MATCHING PATTERN "*.h")
install(EXPORT QuorvelkitTargets NAMESPACE Quorvelkit::
        DESTINATION ${QK_CMAKE_DIR} COMPONENT Development)

# The programs go to bin/ when they are built.
foreach(app quorvelkit-gallery quorvelkit-view replay qkcalc)
  if(TARGET ${app})
    set_target_properties(${app} PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
    install(TARGETS ${app} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
  endif()
endforeach()

# Data the library and its programs read at run time. The palette bitmaps,
# glyph tables and dialog forms are compiled in; the sample form is what the
# viewer and the form-file example read.
install(FILES ${PROJECT_SOURCE_DIR}/apps/view/demo.dfm
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvelkit COMPONENT Runtime)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QuorvelkitConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/QuorvelkitConfig.cmake
                              INSTALL_DESTINATION ${QK_CMAKE_DIR})
# Before 1.0 a minor release may break the interface: 0.2 satisfies 0.2 only.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuorvelkitConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuorvelkitConfig.cmake
              ${PROJECT_BINARY_DIR}/QuorvelkitConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/FindPixman.cmake
        DESTINATION ${QK_CMAKE_DIR} COMPONENT Development)

# pkg-config: one module for the whole pack. Static archives list every
# layer, in link order, and the system libraries in Requires.private.
set(QK_PC_LIBS "")
foreach(layer IN LISTS QK_LAYERS)
  get_target_property(type qk_${layer} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    string(PREPEND QK_PC_LIBS "-lquorvelkit_${layer} ")
  endif()
endforeach()
string(STRIP "${QK_PC_LIBS}" QK_PC_LIBS)
if(BUILD_SHARED_LIBS)
  set(QK_PC_REQUIRES "freetype2 fontconfig libpng pixman-1")
  set(QK_PC_REQUIRES_PRIVATE "")
else()
  set(QK_PC_REQUIRES "")
  set(QK_PC_REQUIRES_PRIVATE "freetype2 fontconfig libpng pixman-1")
endif()
set(QK_PC_LIBS_PRIVATE "-pthread")
foreach(lib IN LISTS CMAKE_DL_LIBS)
  string(APPEND QK_PC_LIBS_PRIVATE " -l${lib}")
endforeach()
# The file finds its prefix from where it lies, so an installed tree can move.
file(RELATIVE_PATH QK_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${PROJECT_SOURCE_DIR}/cmake/quorvelkit.pc.in ${PROJECT_BINARY_DIR}/quorvelkit.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quorvelkit.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)

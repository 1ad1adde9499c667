# The package other projects use: exported targets Qyx::<library> for find_package from an install
# prefix or from this build tree, the version file, and Debian packages through CPack.
include(CMakePackageConfigHelpers)

set(QYX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Qyx)
get_property(qyx_export_sets GLOBAL PROPERTY QYX_EXPORT_SETS)
list(REMOVE_DUPLICATES qyx_export_sets)

foreach(set ${qyx_export_sets})
  if(set STREQUAL "QyxQtTargets")
    set(component qt)
  else()
    set(component dev)
  endif()
  install(EXPORT ${set} NAMESPACE Qyx:: DESTINATION ${QYX_CMAKE_DIR} COMPONENT ${component})
  export(EXPORT ${set} NAMESPACE Qyx:: FILE ${PROJECT_BINARY_DIR}/${set}.cmake)
endforeach()

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QyxConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QyxConfig.cmake INSTALL_DESTINATION ${QYX_CMAKE_DIR})
# Before 1.0 a minor version may change the interface, so only the same minor version is compatible.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QyxConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QyxConfig.cmake ${PROJECT_BINARY_DIR}/QyxConfigVersion.cmake
  DESTINATION ${QYX_CMAKE_DIR} COMPONENT dev)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qyx COMPONENT runtime)

# Debian packages: libqyx0 (the libraries), libqyx-dev (headers, CMake and pkg-config files),
# libqyx-qt0 (the Qt window layer).
if(PROJECT_IS_TOP_LEVEL)
  set(CPACK_PACKAGE_NAME qyx)
  set(CPACK_PACKAGE_VENDOR "Qyx developers")
  set(CPACK_PACKAGE_CONTACT "Qyx developers <qyx@localhost>")
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL runtime dev qt)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libqyx0)
  set(CPACK_DEBIAN_DEV_PACKAGE_NAME libqyx-dev)
  set(CPACK_DEBIAN_QT_PACKAGE_NAME libqyx-qt0)
  set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libqyx0 (= ${PROJECT_VERSION})")
  # dpkg-shlibdeps cannot see libqyx0's libraries from the Qt package, so its dependencies are named.
  set(CPACK_DEBIAN_QT_PACKAGE_SHLIBDEPS OFF)
  set(CPACK_DEBIAN_QT_PACKAGE_DEPENDS
      "libqyx0 (= ${PROJECT_VERSION}), libqt6widgets6 (>= 6.4), libqt6printsupport6 (>= 6.4)")
  set(CPACK_DEBIAN_PACKAGE_LICENSE MIT)
  set(CPACK_COMPONENT_DEV_DEPENDS runtime)
  set(CPACK_COMPONENT_QT_DEPENDS runtime)
  include(CPack)
endif()

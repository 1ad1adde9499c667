# Shared build rules: one shared library per directory, one test program per library.

set(QYX_WARNINGS -Wall -Wextra)
if(QYX_WERROR)
  list(APPEND QYX_WARNINGS -Werror)
endif()

if(QYX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(QYX_BUILD_FUZZ)
  # Instrument every library for coverage so the fuzzers see inside them.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

include(GNUInstallDirs)

# The short name of a library in the installed package: qyxcore -> core, used as Qyx::core and in
# qyx-core.pc.
function(qyx_short_name name out)
  string(REGEX REPLACE "^qyx" "" short ${name})
  set(${out} ${short} PARENT_SCOPE)
endfunction()

# qyx_library(<name> [EXPORT_SET <set>] DEPS <public deps...> PRIVATE_DEPS <...>
#             [PC_REQUIRES <pkg-config modules of public imported deps>])
# Sources are every .cpp under src/; the public headers live in include/. The library is installed
# with a versioned soname, a run path to its own directory (so the installed libraries find each
# other), hidden symbols except its exported API, its headers, an entry in the exported CMake targets
# (Qyx::<short>) and a pkg-config file.
function(qyx_library name)
  cmake_parse_arguments(ARG "" "EXPORT_SET" "DEPS;PRIVATE_DEPS;PC_REQUIRES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  if(NOT srcs)
    return()
  endif()
  if(NOT ARG_EXPORT_SET)
    set(ARG_EXPORT_SET QyxTargets)
  endif()
  qyx_short_name(${name} short)
  add_library(${name} SHARED ${srcs})
  add_library(qyx::${name} ALIAS ${name})
  add_library(Qyx::${short} ALIAS ${name})
  target_compile_features(${name} PUBLIC cxx_std_20)
  target_include_directories(${name}
    PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${QYX_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_target_properties(${name} PROPERTIES
    EXPORT_NAME ${short}
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
    INSTALL_RPATH "$ORIGIN"
    # Only what carries the library's export macro (<qyx/platform/Export.h>) is visible outside it.
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(ARG_EXPORT_SET STREQUAL "QyxQtTargets")
    set(component qt)
  else()
    set(component runtime)
  endif()
  install(TARGETS ${name} EXPORT ${ARG_EXPORT_SET}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${component} NAMELINK_COMPONENT dev)
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    COMPONENT dev)
  set_property(GLOBAL APPEND PROPERTY QYX_EXPORT_SETS ${ARG_EXPORT_SET})

  # pkg-config: the Qyx libraries this one links publicly become Requires, so naming the libraries
  # one uses is enough.
  set(requires ${ARG_PC_REQUIRES})
  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "^qyx[a-z]+$")
      qyx_short_name(${dep} dep_short)
      list(APPEND requires qyx-${dep_short})
    endif()
  endforeach()
  list(JOIN requires " " QYX_PC_REQUIRES)
  # The file finds its prefix from its own place, so an install under any --prefix works.
  file(RELATIVE_PATH QYX_PC_TO_PREFIX /root/${CMAKE_INSTALL_LIBDIR}/pkgconfig /root)
  set(QYX_PC_NAME ${short})
  set(QYX_PC_LIB ${name})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/qyx.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/qyx-${short}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/qyx-${short}.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
endfunction()

# qyx_tests(<library> [DEPS <extra libs>]): every .cpp under tests/ in one GoogleTest program.
function(qyx_tests lib)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT QYX_BUILD_TESTS OR NOT TARGET ${lib})
    return()
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${lib}_tests ${srcs})
  target_compile_options(${lib}_tests PRIVATE ${QYX_WARNINGS})
  target_include_directories(${lib}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_compile_definitions(${lib}_tests PRIVATE
    QYX_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  target_link_libraries(${lib}_tests PRIVATE ${lib} ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${lib}_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

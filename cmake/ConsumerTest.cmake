# Installs the build tree into a fresh prefix, then configures, builds and runs the outside project
# in tests/consumer against it with find_package.
#   cmake -DQYX_BUILD=<build dir> -DQYX_SOURCE=<source dir> -DWORK=<scratch dir> -P ConsumerTest.cmake
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}")
  endif()
endfunction()
run(${CMAKE_COMMAND} --install ${QYX_BUILD} --prefix ${prefix})
find_program(ccache ccache)
set(launcher)
if(ccache)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${ccache})
endif()
run(${CMAKE_COMMAND} -S ${QYX_SOURCE}/tests/consumer -B ${WORK}/build -G Ninja
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${prefix} ${launcher})
run(${CMAKE_COMMAND} --build ${WORK}/build)
set(ENV{QT_QPA_PLATFORM} offscreen)
run(${WORK}/build/consumer /usr/share/RDKit/Data/NCI/first_200.props.sdf ${WORK}/meter.png)
if(NOT EXISTS ${WORK}/meter.png)
  message(FATAL_ERROR "the consumer wrote no picture")
endif()

# The build tree is a package too.
run(${CMAKE_COMMAND} -S ${QYX_SOURCE}/tests/consumer -B ${WORK}/build-tree -G Ninja
    -DCMAKE_BUILD_TYPE=Release -DQyx_DIR=${QYX_BUILD} ${launcher})
run(${CMAKE_COMMAND} --build ${WORK}/build-tree)
run(${WORK}/build-tree/consumer /usr/share/RDKit/Data/NCI/first_200.props.sdf ${WORK}/meter-tree.png)

# Plain g++ with the pkg-config files: naming the one library used is enough.
set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
execute_process(COMMAND pkg-config --cflags --libs qyx-molecule OUTPUT_VARIABLE flags
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pkg-config knows no qyx-molecule")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
run(c++ ${QYX_SOURCE}/tests/consumer/pc_main.cpp ${flags} -Wl,-rpath,${prefix}/lib -o ${WORK}/pc_consumer)
run(${WORK}/pc_consumer)

# Installs the library from the build tree into a scratch prefix, then builds
# the consumer with a plain compiler line from pkg-config's flags, as a make
# file would, and runs it.
include(${CMAKE_CURRENT_LIST_DIR}/Steps.cmake)
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
install_library(${prefix})
file(GLOB_RECURSE pc ${prefix}/*/jwwgaibu.pc)
if(NOT pc)
  message(FATAL_ERROR "no jwwgaibu.pc installed under ${prefix}")
endif()
get_filename_component(pcdir "${pc}" DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pcdir})
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs jwwgaibu OUTPUT_VARIABLE flags
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "pkg-config failed: ${rc}")
endif()
execute_process(COMMAND ${PKG_CONFIG} --modversion jwwgaibu OUTPUT_VARIABLE version
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT version STREQUAL VERSION)
  message(FATAL_ERROR "pkg-config gives version '${version}', the project is ${VERSION}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
run_step("compiling with the flags of pkg-config" ${CXX} -std=c++20 ${SOURCE}/main.cpp ${flags} -o ${WORK}/consumer)
run_step(consumer ${WORK}/consumer)

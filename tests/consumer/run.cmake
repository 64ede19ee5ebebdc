# Installs the library from the build tree into a scratch prefix, then
# configures, builds and runs the consumer against it.
include(${CMAKE_CURRENT_LIST_DIR}/Steps.cmake)
set(prefix ${WORK}/prefix)
file(REMOVE_RECURSE ${WORK})
install_library(${prefix})
run_step(configure ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/build -G ${GENERATOR}
         -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX})
run_step(build ${CMAKE_COMMAND} --build ${WORK}/build)
run_step(consumer ${WORK}/build/consumer)

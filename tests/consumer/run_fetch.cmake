# Configures, builds and runs the FetchContent consumer, then checks that
# the build made the library and the consumer and nothing of the project.
include(${CMAKE_CURRENT_LIST_DIR}/Steps.cmake)
file(REMOVE_RECURSE ${WORK})
run_step(configure ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -G ${GENERATOR}
         -DM284_SOURCE_DIR=${PROJECT_SOURCE} -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Release)
run_step(build ${CMAKE_COMMAND} --build ${WORK} --parallel 4)
run_step(consumer ${WORK}/consumer)
file(GLOB_RECURSE built LIST_DIRECTORIES false ${WORK}/_deps/*)
foreach(f ${built})
  get_filename_component(name ${f} NAME)
  if(name MATCHES "^(m284|test_.*|jww-.*|readme_tool|libgtest.*)$")
    message(FATAL_ERROR "the included project built ${f}")
  endif()
endforeach()

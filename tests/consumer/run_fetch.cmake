# Configures, builds and runs the FetchContent consumer, then checks that
# the build made the library and the consumer and nothing of the project.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -G ${GENERATOR}
                -DM284_SOURCE_DIR=${PROJECT_SOURCE} -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Release
                RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "configure failed: ${rc}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} --parallel 4 RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "build failed: ${rc}")
endif()
execute_process(COMMAND ${WORK}/consumer RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "consumer failed: ${rc}")
endif()
file(GLOB_RECURSE built LIST_DIRECTORIES false ${WORK}/_deps/*)
foreach(f ${built})
  get_filename_component(name ${f} NAME)
  if(name MATCHES "^(m284|test_.*|jww-.*|readme_tool|libgtest.*)$")
    message(FATAL_ERROR "the included project built ${f}")
  endif()
endforeach()

# The steps the consumer tests share: each runs one command and ends the test
# with what failed when the command does.

# Runs the command after WHAT; a failure ends the test with "WHAT failed".
function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "${what} failed: ${rc}")
  endif()
endfunction()

# Installs the library from the build tree BUILD into PREFIX, quietly.
function(install_library prefix)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} --component Unspecified
                  RESULT_VARIABLE rc OUTPUT_QUIET)
  if(rc)
    message(FATAL_ERROR "install failed: ${rc}")
  endif()
endfunction()

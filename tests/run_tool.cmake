# Runs a tool the way the host does, through jww-run (through EMULATOR when
# given): the exchange file INPUT beside a copy of the tool in the folder
# WORK, the tool started from another folder with ARGS. jww-run must name a
# well-formed command file, and the file the tool left is compared byte for
# byte with EXPECTED. WITH names a file to copy beside the tool (a DLL it loads).
file(REMOVE_RECURSE ${WORK})
separate_arguments(args UNIX_COMMAND "${ARGS}")
if(WITH)
  set(with --with ${WITH})
endif()
execute_process(COMMAND ${EMULATOR} ${JWW_RUN} --keep ${WORK} --file ${INPUT} ${with} ${TOOL} ${args}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
get_filename_component(name ${TOOL} NAME)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "jww-run ${name} ${ARGS}: exit status ${rc}\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/tool/JWC_TEMP.TXT ${EXPECTED} RESULT_VARIABLE differ)
if(differ)
  file(READ ${WORK}/tool/JWC_TEMP.TXT got HEX)
  message(FATAL_ERROR "${name} ${ARGS}: the exchange file differs from ${EXPECTED}; it holds (hex) ${got}\n${out}")
endif()
file(REMOVE_RECURSE ${WORK})

# Runs a tool the way the host does: the tool and the exchange file INPUT
# copied into a fresh folder WORK, the tool started there (through EMULATOR
# when given) with ARGS, and the exchange file it leaves compared byte for
# byte with EXPECTED.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(name ${TOOL} NAME)
file(COPY ${TOOL} DESTINATION ${WORK})
file(COPY_FILE ${INPUT} ${WORK}/JWC_TEMP.TXT)
separate_arguments(args UNIX_COMMAND "${ARGS}")
# Started from another folder: the tool must find the file beside itself.
execute_process(COMMAND ${EMULATOR} ${WORK}/${name} ${args} WORKING_DIRECTORY ${WORK}/..
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${name} ${ARGS}: exit status ${rc}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/JWC_TEMP.TXT ${EXPECTED} RESULT_VARIABLE differ)
if(differ)
  file(READ ${WORK}/JWC_TEMP.TXT got HEX)
  message(FATAL_ERROR "${name} ${ARGS}: the exchange file differs from ${EXPECTED}; it holds (hex) ${got}")
endif()
file(REMOVE_RECURSE ${WORK})

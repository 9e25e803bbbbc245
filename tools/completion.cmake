# Writes one shell's completion script of vernier-plates, made by the
# program itself from its own options (vernier-plates completion SHELL):
#   cmake -DPROGRAM=... [-DEMULATOR=...] -DSHELL_NAME=bash -DOUTPUT=file -P completion.cmake
# The build runs it for each shell (plates/command/CMakeLists.txt); where
# the program is cross-built, through its emulator.
execute_process(COMMAND ${EMULATOR} ${PROGRAM} completion ${SHELL_NAME}
                OUTPUT_FILE ${OUTPUT}.new RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT}.new)
  message(FATAL_ERROR "${PROGRAM} completion ${SHELL_NAME} failed: ${status}")
endif()
file(RENAME ${OUTPUT}.new ${OUTPUT})

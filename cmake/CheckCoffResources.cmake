# Run as a script: the generated data-file assembly builds for Windows too. Preprocessed as a
# MinGW compiler would (COFF, no __ELF__; i686 puts an underscore before C names), assembled by
# the MinGW assembler, and the table's two names are where C looks for them.
#   cmake -DCC=cc -DASSEMBLY=embedded_files.S -DAS=x86_64-w64-mingw32-as -DNM=...-nm
#         -DPOINTER=8 -DPREFIX= -DWORK=dir -P cmake/CheckCoffResources.cmake
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CC} -E -P -undef -x assembler-with-cpp -D_WIN32 -D__SIZEOF_POINTER__=${POINTER}
                        "-D__USER_LABEL_PREFIX__=${PREFIX}" ${ASSEMBLY} -o ${WORK}/coff.s
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${AS} ${WORK}/coff.s -o ${WORK}/coff.o COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${NM} ${WORK}/coff.o OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
foreach(name sss_builtin_files sss_builtin_file_count)
  if(NOT symbols MATCHES " R ${PREFIX}${name}\n")
    message(FATAL_ERROR "${WORK}/coff.o has no read-only ${PREFIX}${name}:\n${symbols}")
  endif()
endforeach()
message(STATUS "The data files assemble as COFF with ${AS}")

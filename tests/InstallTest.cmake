# Installs the build into a fresh prefix and checks the sample form through bin/quillmark.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${rc}")
endif()
execute_process(COMMAND ${PREFIX}/bin/quillmark --check ${SOURCE_DIR}/examples/Sample/Main.dfm
                RESULT_VARIABLE rc OUTPUT_VARIABLE out)
file(REMOVE_RECURSE ${PREFIX})
if(NOT rc EQUAL 1 OR NOT out MATCHES "Unknown word \"adress\"" OR NOT out MATCHES "findings: 2 TabOrder, 1 spelling, 2 keys, 0 file")
  message(FATAL_ERROR "installed program gave status ${rc}:\n${out}")
endif()

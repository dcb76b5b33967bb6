# Lays dict/ beside the executable: en_US and en_GB from the system's Hunspell dictionaries, each
# with its compiled word-form file (<language>.qmwords), the project's own technical word list and
# the function words of other languages.
set(QM_SYSTEM_DICT_DIR "/usr/share/hunspell" CACHE PATH "Folder holding the en_US and en_GB .aff and .dic files")
set(QM_MISSPELLINGS_FILE "/usr/lib/python3/dist-packages/codespell_lib/data/dictionary.txt" CACHE FILEPATH
  "List of common English misspellings and their corrections (from Debian's codespell package)")
set(QM_DICT_OUT ${CMAKE_BINARY_DIR}/dict)

# Compiles a Hunspell dictionary into the word-form file the program looks words up in.
add_executable(quillmark-dictc ${CMAKE_SOURCE_DIR}/tools/dictc.cpp)
target_link_libraries(quillmark-dictc PRIVATE quillmark_lib)
set(QM_COMPILED_DICTS)
set(QM_DICT_COMMANDS
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QM_DICT_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/dict/technical.txt
          ${CMAKE_SOURCE_DIR}/dict/function-words.txt ${QM_DICT_OUT})
set(QM_DICT_DEPENDS ${CMAKE_SOURCE_DIR}/dict/technical.txt ${CMAKE_SOURCE_DIR}/dict/function-words.txt)
# The misspellings are shipped as published, under their own licence (see the README).
if(EXISTS ${QM_MISSPELLINGS_FILE})
  list(APPEND QM_DICT_COMMANDS COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QM_MISSPELLINGS_FILE}
       ${QM_DICT_OUT}/misspellings.txt)
  list(APPEND QM_DICT_DEPENDS ${QM_MISSPELLINGS_FILE})
else()
  message(WARNING "List of common misspellings not found at ${QM_MISSPELLINGS_FILE} (install codespell)")
endif()
foreach(language en_US en_GB)
  set(package hunspell-en-us)
  if(language STREQUAL "en_GB")
    set(package hunspell-en-gb)
  endif()
  if(EXISTS ${QM_SYSTEM_DICT_DIR}/${language}.aff AND EXISTS ${QM_SYSTEM_DICT_DIR}/${language}.dic)
    add_custom_command(OUTPUT ${QM_DICT_OUT}/${language}.aff ${QM_DICT_OUT}/${language}.dic
      COMMAND ${CMAKE_COMMAND} -E make_directory ${QM_DICT_OUT}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QM_SYSTEM_DICT_DIR}/${language}.aff
              ${QM_SYSTEM_DICT_DIR}/${language}.dic ${QM_DICT_OUT}
      DEPENDS ${QM_SYSTEM_DICT_DIR}/${language}.aff ${QM_SYSTEM_DICT_DIR}/${language}.dic)
    # The compiled file records the stamps of the copies it is compiled from, so the program
    # finds it current without reading them: the copies are complete, and touched by the build
    # for the last time, before it is compiled.
    add_custom_command(OUTPUT ${QM_DICT_OUT}/${language}.qmwords
      COMMAND quillmark-dictc ${QM_DICT_OUT}/${language}.aff ${QM_DICT_OUT}/${language}.dic
              ${QM_DICT_OUT}/${language}.qmwords
      DEPENDS quillmark-dictc ${QM_DICT_OUT}/${language}.aff ${QM_DICT_OUT}/${language}.dic
      COMMENT "Compiling the ${language} dictionary")
    list(APPEND QM_COMPILED_DICTS ${QM_DICT_OUT}/${language}.qmwords)
  else()
    message(WARNING "${language} Hunspell dictionary not found in ${QM_SYSTEM_DICT_DIR} (install ${package})")
  endif()
endforeach()
add_custom_command(OUTPUT ${QM_DICT_OUT}/technical.txt ${QM_DICT_OUT}/function-words.txt
  ${QM_DICT_COMMANDS} DEPENDS ${QM_DICT_DEPENDS}
  COMMENT "Laying out dict/")
add_custom_target(qm_dict ALL DEPENDS ${QM_DICT_OUT}/technical.txt ${QM_DICT_OUT}/function-words.txt
  ${QM_COMPILED_DICTS})

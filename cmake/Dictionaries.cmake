# Lays dict/ beside the executable: en_US from the system's Hunspell dictionaries plus the
# project's own technical word list.
set(QM_SYSTEM_DICT_DIR "/usr/share/hunspell" CACHE PATH "Folder holding en_US.aff and en_US.dic")
set(QM_DICT_OUT ${CMAKE_BINARY_DIR}/dict)
set(QM_DICT_COMMANDS
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QM_DICT_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/dict/technical.txt ${QM_DICT_OUT}/technical.txt)
set(QM_DICT_DEPENDS ${CMAKE_SOURCE_DIR}/dict/technical.txt)
if(EXISTS ${QM_SYSTEM_DICT_DIR}/en_US.aff AND EXISTS ${QM_SYSTEM_DICT_DIR}/en_US.dic)
  list(APPEND QM_DICT_COMMANDS
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QM_SYSTEM_DICT_DIR}/en_US.aff ${QM_SYSTEM_DICT_DIR}/en_US.dic ${QM_DICT_OUT})
  list(APPEND QM_DICT_DEPENDS ${QM_SYSTEM_DICT_DIR}/en_US.aff ${QM_SYSTEM_DICT_DIR}/en_US.dic)
else()
  message(WARNING "en_US Hunspell dictionary not found in ${QM_SYSTEM_DICT_DIR} (install hunspell-en-us)")
endif()
add_custom_command(OUTPUT ${QM_DICT_OUT}/technical.txt ${QM_DICT_COMMANDS} DEPENDS ${QM_DICT_DEPENDS}
  COMMENT "Laying out dict/")
add_custom_target(qm_dict ALL DEPENDS ${QM_DICT_OUT}/technical.txt)

# The window mode: the Qt 6 Widgets front end over quillmark_lib, its module, and the program.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

file(GLOB qm_ui_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/ui/*.cpp ${CMAKE_SOURCE_DIR}/src/ui/*.h)
list(REMOVE_ITEM qm_ui_sources ${CMAKE_SOURCE_DIR}/src/ui/WindowModule.cpp)
add_library(qm_ui STATIC ${qm_ui_sources})
set_target_properties(qm_ui PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON)
target_include_directories(qm_ui PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(qm_ui PUBLIC quillmark_lib Qt6::Widgets)

# The window is a module the program loads only to open it: a command-line run never maps Qt and
# its libraries, which would cost every run some 20 ms and 13 MB. The module keeps its own copy
# of the checks; only its entry point is exported, so nothing in it binds to the program's copy.
add_library(quillmark_window MODULE ${CMAKE_SOURCE_DIR}/src/ui/WindowModule.cpp)
target_link_libraries(quillmark_window PRIVATE qm_ui)
set_target_properties(quillmark_window PROPERTIES PREFIX "" OUTPUT_NAME quillmark-window
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
  LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/ui/WindowModule.map)
target_link_options(quillmark_window PRIVATE -Wl,--no-undefined
  -Wl,--version-script=${CMAKE_SOURCE_DIR}/src/ui/WindowModule.map)

# The version record (four 16-bit numbers, the last one the build number) and the build time.
# string(TIMESTAMP) takes SOURCE_DATE_EPOCH when it is set, so reproducible builds stay so.
set(QM_BUILD_NUMBER 0)
string(TIMESTAMP QM_BUILD_TIME "%Y/%m/%d, %H:%M:%S" UTC)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/ui/vinfo.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  "QM_FILE_VERSION=${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},${QM_BUILD_NUMBER}"
  "QM_BUILD_TIME=\"${QM_BUILD_TIME}\"")

add_executable(quillmark ${CMAKE_SOURCE_DIR}/src/main.cpp)
target_link_libraries(quillmark PRIVATE quillmark_lib ${CMAKE_DL_LIBS})
set_target_properties(quillmark PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(quillmark quillmark_window)

include(GNUInstallDirs)
install(TARGETS quillmark_window DESTINATION ${CMAKE_INSTALL_LIBDIR}/quillmark)
install(FILES ${CMAKE_SOURCE_DIR}/resources/quillmark.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/quillmark.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The window benchmarks (bench/ui_*_bench.cpp) need Qt and the window layer, and have their own
# main (Qt's application object must outlive every widget). bench/CMakeLists.txt, read later,
# may make their targets itself (with quillmark_lib and benchmark_main, whose main then goes
# unused); either way the window layer is linked in once every folder has been read.
if(QM_BUILD_BENCH)
  function(qm_ui_benches)
    file(GLOB ui_bench_sources ${CMAKE_SOURCE_DIR}/bench/ui_*_bench.cpp)
    foreach(src ${ui_bench_sources})
      get_filename_component(name ${src} NAME_WE)
      if(NOT TARGET ${name})
        find_package(benchmark REQUIRED)
        add_executable(${name} ${src})
        target_link_libraries(${name} PRIVATE benchmark::benchmark)
      endif()
      target_link_libraries(${name} PRIVATE qm_ui Qt6::Widgets)
    endforeach()
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL qm_ui_benches)
endif()

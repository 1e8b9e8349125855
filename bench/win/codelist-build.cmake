# codelist-build as codelist-build.exe runs it, under Wine, timed in turns with a plain program
# that reads the same files; the source is the native benchmark's.
add_executable(bench_codelist_build ${CMAKE_CURRENT_LIST_DIR}/../native/CodeListBuildBench.cpp)
target_link_libraries(bench_codelist_build PRIVATE codelist_build_core)
set_target_properties(bench_codelist_build PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

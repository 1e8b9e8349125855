# Vantrel's database index against a plain read of the same 50 MB file, as Vantrel.exe links it.
add_executable(bench_index ${CMAKE_CURRENT_LIST_DIR}/IndexBench.cpp)
target_include_directories(bench_index PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../native)
target_link_libraries(bench_index PRIVATE vantrel_core)
set_target_properties(bench_index PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

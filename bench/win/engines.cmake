# The engines and the text-to-block rule as the DLL links them, timed by a plain loop under Wine.
# The workloads are those of the native Google Benchmark.
add_executable(bench_engines ${CMAKE_CURRENT_LIST_DIR}/EngineBench.cpp)
target_include_directories(bench_engines PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../native)
target_link_libraries(bench_engines PRIVATE brisvane_engines brisvane_codes)
set_target_properties(bench_engines PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

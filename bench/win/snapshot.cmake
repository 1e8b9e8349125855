# Vantrel's snapshot of a game's 2 MiB read from another process under Wine, beside an in-process copy.
add_executable(bench_snapshot ${CMAKE_CURRENT_SOURCE_DIR}/SnapshotBench.cpp)
target_link_libraries(bench_snapshot PRIVATE vantrel_window)
target_include_directories(bench_snapshot PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../native)
set_target_properties(bench_snapshot PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

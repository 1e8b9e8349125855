# Vantrel's window: check box rebuilds against a bare loop, and the largest code files.
add_executable(bench_vantrel_window ${CMAKE_CURRENT_LIST_DIR}/VantrelWindowBench.cpp)
target_link_libraries(bench_vantrel_window PRIVATE vantrel_window)
set_target_properties(bench_vantrel_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

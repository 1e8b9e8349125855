# The RAM search: one "Next" over every 8-bit candidate of the 2 MiB, beside a plain memcmp of
# the same two snapshots.
if(NOT TARGET benchmark::benchmark)
  find_package(benchmark REQUIRED)
endif()
add_executable(bench_ram_search ${CMAKE_CURRENT_LIST_DIR}/RamSearchBench.cpp)
target_link_libraries(bench_ram_search PRIVATE vantrel_core benchmark::benchmark)
target_compile_features(bench_ram_search PRIVATE cxx_std_17)

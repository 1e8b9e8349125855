# codelist-build over 2,000 generated cheat files holding 22,000 cheats, beside a plain read of
# the same files.
if(NOT TARGET benchmark::benchmark)
  find_package(benchmark REQUIRED)
endif()
add_executable(bench_codelist_build ${CMAKE_CURRENT_LIST_DIR}/CodeListBuildBench.cpp)
target_link_libraries(bench_codelist_build PRIVATE codelist_build_core benchmark::benchmark)
target_compile_features(bench_codelist_build PRIVATE cxx_std_17)

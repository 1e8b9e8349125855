# The code database benchmark: index build against a plain sequential read of a generated
# 50 MB CODELIST.TXT, loading a game wherever it lies, the 1024-entry selection model.
if(NOT TARGET benchmark::benchmark)
  find_package(benchmark REQUIRED)
endif()
add_executable(bench_database ${CMAKE_CURRENT_LIST_DIR}/DatabaseBench.cpp)
target_link_libraries(bench_database PRIVATE vantrel_core benchmark::benchmark)
target_compile_features(bench_database PRIVATE cxx_std_17)

# The engines and the text-to-block rule against their baselines, timed round by round
# (EngineBench.cpp, the same program as the i686 build's). The timed sources are compiled into the
# benchmark at the DLL's optimisation and without the sanitizers of the native build, so the
# figures are those of shipped code.
get_filename_component(bench_core ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
add_executable(bench_engines
  ${CMAKE_CURRENT_LIST_DIR}/EngineBench.cpp
  ${bench_core}/plugin/engines/StandardEngine.cpp
  ${bench_core}/plugin/engines/ParCompatibleEngine.cpp
  ${bench_core}/plugin/engines/CodeCompiler.cpp
  ${bench_core}/plugin/engines/CompiledWalk.cpp
  ${bench_core}/shared/CodeText.cpp
  ${bench_core}/shared/LineReader.cpp
  ${bench_core}/shared/LineEnds.cpp)
target_include_directories(bench_engines PRIVATE ${bench_core}/shared ${bench_core}/plugin/engines ${bench_core}/tests/core)
target_compile_options(bench_engines PRIVATE -O2 -fno-sanitize=all)

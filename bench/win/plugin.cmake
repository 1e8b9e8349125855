# The plugin's own costs on the host's calls, measured under Wine against direct calls of the
# wrapped plugin in the same run. Lives in a host folder with its plugins, as an emulator does.
set(bench_host_dir ${CMAKE_BINARY_DIR}/bench-host)
add_executable(bench_plugin ${CMAKE_CURRENT_SOURCE_DIR}/PluginBench.cpp)
target_link_libraries(bench_plugin PRIVATE plugin_test_support)
target_include_directories(bench_plugin PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../native)
set_target_properties(bench_plugin PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${bench_host_dir})
# Copied again whenever a plugin is rebuilt, so the figures are never those of an old build.
add_custom_command(OUTPUT ${bench_host_dir}/plugins/brisvane.dll ${bench_host_dir}/plugins/rec_full.dll
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:brisvane> ${bench_host_dir}/plugins/brisvane.dll
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:rec_full> ${bench_host_dir}/plugins/rec_full.dll
  DEPENDS brisvane rec_full)
add_custom_target(bench_plugin_plugins DEPENDS ${bench_host_dir}/plugins/brisvane.dll
  ${bench_host_dir}/plugins/rec_full.dll)
add_dependencies(bench_plugin bench_plugin_plugins)

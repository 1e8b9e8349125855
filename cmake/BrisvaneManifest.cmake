# The manifest a program or a library carries: its windows take the themed common controls
# (version 6), and Windows knows which of its versions the file was made for.
#   brisvane_manifest_resource(TARGET t NAME name TYPE APP|DLL)
# A program's manifest is its resource 1, which Windows reads as the process starts. A library's
# is resource 2, from which the form layer makes the activation context its own windows are made
# in, whatever manifest the host program has.
function(brisvane_manifest_resource)
  cmake_parse_arguments(M "" "TARGET;NAME;TYPE" "" ${ARGN})
  set(MANIFEST_NAME ${M_NAME})
  set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${M_TARGET}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/Brisvane.manifest.in ${manifest} @ONLY)
  set(id 1)
  if(M_TYPE STREQUAL "DLL")
    set(id 2)
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${M_TARGET}_manifest.rc)
  # 24: RT_MANIFEST.
  file(CONFIGURE OUTPUT ${rc} CONTENT "${id} 24 \"${manifest}\"\n")
  target_sources(${M_TARGET} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${manifest})
endfunction()

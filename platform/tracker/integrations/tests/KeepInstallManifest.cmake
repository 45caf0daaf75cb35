# cmake -P KeepInstallManifest.cmake -- MANIFEST LOG COMMAND...
#
# Runs COMMAND (an install or cpack of this build, for the tests) with its
# output in LOG, and leaves the build's install_manifest.txt as it was: that
# file lists what the user's own `cmake --install` put where, and the tests'
# installations must not replace it.
set(manifest "${CMAKE_ARGV4}")
set(log "${CMAKE_ARGV5}")
math(EXPR last "${CMAKE_ARGC} - 1")
set(command)
foreach(index RANGE 6 ${last})
  list(APPEND command "${CMAKE_ARGV${index}}")
endforeach()

set(had_manifest FALSE)
if(EXISTS "${manifest}")
  file(READ "${manifest}" saved_manifest)
  set(had_manifest TRUE)
endif()

execute_process(COMMAND ${command} OUTPUT_FILE "${log}" ERROR_FILE "${log}"
  RESULT_VARIABLE result)

if(had_manifest)
  file(WRITE "${manifest}" "${saved_manifest}")
else()
  file(REMOVE "${manifest}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${command} failed (${result}); see ${log}")
endif()

# Checks a built zenuva.scr as Windows will see it: a program of the GUI subsystem,
# linked statically (it imports no DLL of the compiler's runtime, such as
# libstdc++-6.dll or libwinpthread-1.dll, only the system's own), with the icon
# MAINICON, the manifest, the name for the screen saver settings and the version
# information among its resources.
#   cmake -DSCR=<zenuva.scr> -DOBJDUMP=<objdump> -DWINDRES=<windres>
#         -DVERSION=<major.minor.patch> -P CheckScr.cmake
foreach(input SCR OBJDUMP WINDRES VERSION)
  if(NOT ${input})
    message(FATAL_ERROR "CheckScr.cmake needs -D${input}=...")
  endif()
endforeach()

execute_process(COMMAND ${OBJDUMP} -p ${SCR} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${SCR}")
endif()
if(NOT headers MATCHES "Subsystem[ \t]+00000002")
  string(REGEX MATCH "Subsystem[ \t]+[^\n]*" subsystem "${headers}")
  message(FATAL_ERROR "${SCR} is not a GUI program: ${subsystem}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
foreach(import IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${import}")
  string(TOLOWER "${dll}" dll)
  if(dll MATCHES "^lib")
    message(FATAL_ERROR "${SCR} needs ${dll} beside it: it is not linked statically")
  endif()
endforeach()

execute_process(COMMAND ${WINDRES} -i ${SCR} -O rc OUTPUT_VARIABLE resources RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${WINDRES} cannot read the resources of ${SCR}")
endif()
string(REPLACE "." ", " version_numbers "${VERSION}")
set(expected
  "Type: group icon[ \n]*Name: \"MAINICON\""  # the icon, by the name Windows asks for
  # one picture of 32 x 32 pixels in 16 colours: "\040\040\020\000", 1 plane, 4 bits
  "\"\\\\040\\\\040\\\\020\\\\000\", 1, 4,"
  "Type: 24"                             # the manifest (RT_MANIFEST)
  "L?\"Zenuva\""                         # the name in the string table
  "FILEVERSION ${version_numbers}, 0"
  "VALUE \"ProductVersion\", L?\"${VERSION}\"")
foreach(pattern IN LISTS expected)
  if(NOT resources MATCHES "${pattern}")
    message(FATAL_ERROR "${SCR} lacks a resource: nothing matches \"${pattern}\"")
  endif()
endforeach()
message(STATUS "${SCR}: a GUI program, linked statically, with its resources")

# Holds the layering of the libraries: each folder's own code includes only
# its own headers and those of the folders below it. The system's folders
# reach the machine only through its DOS-facing header (and the adapter's
# colour table, which is data); the machine, the pump and the faces never
# reach up into the system or the launcher. Tests, fuzzers, testing
# libraries and the programs' mains are left out: they put the layers
# together.
#
#   cmake -DSOURCE=<the repository> -P tools/layering_test.cmake

cmake_minimum_required(VERSION 3.25)

set(system "shell/,display/,resources/,menu/,entry/,output/,divisions/")
set(host "platform/host/")
set(machine "platform/pc/,platform/text/,${host}")
set(drawing "platform/drawing/")

# A folder, then what it may include, by commas: a path ending in / for a
# folder, otherwise one header.
set(rules
  "shell|${system},platform/pc/dos.h,platform/pc/ega_colours.h"
  "display|${system},platform/pc/dos.h,platform/pc/ega_colours.h"
  "resources|${system},platform/pc/dos.h,platform/pc/ega_colours.h"
  "menu|${system},platform/pc/dos.h,platform/pc/ega_colours.h"
  "entry|${system},platform/pc/dos.h,platform/pc/ega_colours.h"
  "output|${system},platform/pc/dos.h,platform/pc/ega_colours.h"
  # The domain: the application record, the division numbers and what each
  # division asks, over the screens they name; it includes no folder that
  # uses it.
  "divisions|divisions/,resources/screen_image.h,resources/screens.h"
  "platform/text|platform/text/"
  # The host: signals, the wait on descriptors, its reasons; under the
  # machine (whose disk is a folder of the host's) and the faces.
  "platform/host|${host}"
  "platform/pc|${machine}"
  "platform/drawing|${machine},${drawing}"
  "platform/realtime|${machine},${drawing},platform/realtime/"
  # A headless run starts the system's process-wide state afresh.
  "platform/headless|${machine},platform/headless/,shell/process_state.h"
  "platform/terminal|${machine},${drawing},platform/realtime/,platform/terminal/"
  "platform/door|${machine},${drawing},platform/realtime/,platform/terminal/,platform/door/"
  "platform/window|${machine},${drawing},platform/realtime/,platform/window/"
  "platform/web|${machine},${drawing},platform/realtime/,platform/web/"
  # The plain face asks the forms' questions as lines of text: it reads the
  # one description of the divisions, the field's rules for what may be
  # typed, the menu's table, and where the menu and the continue prompt
  # stand.
  "platform/plain|${machine},platform/plain/,divisions/,entry/field.h,resources/tables.h,menu/menu_layout.h,display/continue_prompt.h"
  "tools/resource_compiler|platform/text/,tools/resource_compiler/"
  # The headquarters reads reports with the system's reader and shows them
  # with the text library (the code page's table, UTF-8; it depends on
  # nothing), never through the machine or a face.
  "hq|${system},platform/text/,hq/"
)
# Programs of their own, which put the layers together.
set(programs platform/web/page_main.cpp platform/web/web_expected.cpp
             tools/resource_compiler/main.cpp)

set(faults "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  string(REPLACE "," ";" parts "${parts}")
  list(POP_FRONT parts folder)
  file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/${folder}/*.h ${SOURCE}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    if(file MATCHES "(_test|_fuzzer)\\.cpp$|/testing/|/test/" OR file IN_LIST programs)
      continue()
    endif()
    file(STRINGS ${SOURCE}/${file} includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      set(allowed FALSE)
      foreach(entry IN LISTS parts)
        string(LENGTH "${entry}" length)
        string(SUBSTRING "${header}" 0 ${length} start)
        if((entry MATCHES "/$" AND start STREQUAL entry) OR header STREQUAL entry)
          set(allowed TRUE)
          break()
        endif()
      endforeach()
      if(NOT allowed)
        string(APPEND faults "  ${file} includes ${header}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

# Every library is a folder: no code lies loose in platform/.
file(GLOB loose RELATIVE ${SOURCE} ${SOURCE}/platform/*.h ${SOURCE}/platform/*.cpp)
foreach(file IN LISTS loose)
  string(APPEND faults "  ${file} is in no library's folder\n")
endforeach()

if(faults)
  message(FATAL_ERROR "A library reaches past its layer:\n${faults}")
endif()

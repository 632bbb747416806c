cmake_minimum_required(VERSION 3.25)
# The layer check must fail on an upward include in every form it can be written, and pass the
# same small tree without it. Run as:
# cmake -DCHECK=<check_layers.cmake> -DWORK=<scratch folder> -DQT_CORE_DIR=<dir> -P planted_includes.cmake

# Each case: the file to plant, then the line it holds.
set(cases
  "bench/planted.cpp|#include \"app/window/form1.h\""
  "bench/planted.cpp|#include \"../app/window/form1.h\""
  "bench/planted.cpp|#include <app/window/form1.h>"
  "bench/planted.cpp|#include <QLabel>"
  "bench/planted.cpp|#include <QtWidgets/QWidget>"
  "history/planted.cpp|#include <QString>"
  "platform/planted.h|# include \"bench/kernels.h\""
  "app/format/planted.cpp|#include \"app/headless/report.h\""
  "app/format/planted.cpp|#include \"app/files/atomic.h\""
  "app/format/planted.cpp|#include <QString>"
  "app/files/planted.cpp|#include \"app/documents/listing.h\""
  "app/documents/planted.cpp|#include \"app/charts/plot.h\""
  "app/documents/planted.cpp|#include <QString>"
  "app/charts/planted.cpp|#include \"../window/form1.h\""
  "app/charts/planted.cpp|#include \"app/tools/memory.h\""
  "app/tools/planted.cpp|#include \"app/window/form1.h\""
  "app/results/planted.cpp|#include \"app/headless/report.h\""
  "app/window/planted.cpp|#include \"app/results/recorder.h\""
  "app/program/planted.cpp|#include \"app/cli/options.h\"")

function(make_tree root)
  file(REMOVE_RECURSE ${root})
  # One header in each place, each including only what it may.
  file(WRITE ${root}/bench/kernels.h "#include \"platform/tick.h\"\n#include <QString>\n")
  file(WRITE ${root}/platform/tick.h "#include <cstdint>\n")
  file(WRITE ${root}/history/store.h "#include <sqlite3.h>\n")
  file(WRITE ${root}/app/window/form1.h "#include \"app/tools/memory.h\"\n#include <QLabel>\n")
  file(WRITE ${root}/app/tools/memory.h "#include \"app/charts/plot.h\"\n#include \"app/documents/listing.h\"\n#include <QWidget>\n")
  file(WRITE ${root}/app/charts/plot.h "#include \"app/files/atomic.h\"\n#include <QPainter>\n")
  file(WRITE ${root}/app/documents/listing.h "#include \"app/files/atomic.h\"\n")
  file(WRITE ${root}/app/files/atomic.h "#include \"app/format/json.h\"\n")
  file(WRITE ${root}/app/format/json.h "#include \"app/program/version.h\"\n#include <string>\n")
  file(WRITE ${root}/app/program/version.h "\n")
  file(WRITE ${root}/app/cli/options.h "#include \"app/program/version.h\"\n")
  file(WRITE ${root}/app/results/recorder.h "#include \"app/window/form1.h\"\n")
  file(WRITE ${root}/app/headless/report.h "#include \"app/results/recorder.h\"\n#include \"app/cli/options.h\"\n")
endfunction()

function(run_check root out)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root} -DQT_CORE_DIR=${QT_CORE_DIR} -P ${CHECK}
                  RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
  set(${out} ${code} PARENT_SCOPE)
endfunction()

set(root ${WORK}/src)
make_tree(${root})
run_check(${root} code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the clean tree fails the layer check")
endif()

foreach(entry ${cases})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 file)
  list(GET parts 1 line)
  make_tree(${root})
  file(WRITE ${root}/${file} "${line}\n")
  run_check(${root} code)
  if(code EQUAL 0)
    message(FATAL_ERROR "the layer check passes ${file}: ${line}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
message(STATUS "Every planted include fails the layer check")

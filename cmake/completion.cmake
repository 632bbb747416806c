# Writes the bash completion OUTPUT for PROGRAM from what it prints for --help, so that it knows
# every option the program has.
#   cmake -DPROGRAM=... -DNAME=... -DOUTPUT=... -P completion.cmake
# Options whose argument names a file (FILE, PATH) complete file names (only the extensions the
# help names, as "(.png or .svg)", and folders), DIR directories; N|all offers 1 to the number of
# processors and "all"; DURATION and SIZE offer examples of their form as hints; other required
# arguments are left to the user; an optional one ("[PASSES]") does not stop completion. A few
# options have values of their own (below: --plot, --tests, --runs, --limit, --since, --machine),
# and "--option=" completes its value after the '='.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/help_lines.cmake)

read_help_lines(${PROGRAM})
set(options "")
set(file_options "")
set(dir_options "")
set(value_options "")
set(count_options "")
set(duration_options "")
set(size_options "")
set(typed_file_cases "")
foreach(line IN LISTS HELP_LINES)
  parse_option_line("${line}" opt)
  if(NOT opt_OPTION)
    continue()
  endif()
  list(APPEND options "${opt_OPTION}")
  if(opt_ARG MATCHES "^<lb>")
    # optional: the next word may as well be an option
  elseif(opt_ARG MATCHES "DIR")
    list(APPEND dir_options "${opt_OPTION}")
  elseif(opt_ARG MATCHES "FILE|PATH" AND opt_TEXT MATCHES "\\(\\.([a-z0-9]+) or \\.([a-z0-9]+)\\)")
    string(APPEND typed_file_cases "        ${opt_OPTION}) _${NAME}_files ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}; return ;;\n")
  elseif(opt_ARG MATCHES "FILE|PATH")
    list(APPEND file_options "${opt_OPTION}")
  elseif(opt_ARG STREQUAL "N|all")
    list(APPEND count_options "${opt_OPTION}")
  elseif(opt_ARG STREQUAL "DURATION")
    list(APPEND duration_options "${opt_OPTION}")
  elseif(opt_ARG STREQUAL "SIZE")
    list(APPEND size_options "${opt_OPTION}")
  elseif(NOT opt_ARG STREQUAL "")  # "N" alone would read as false
    list(APPEND value_options "${opt_OPTION}")
  endif()
endforeach()
if(NOT options)
  message(FATAL_ERROR "no options found in ${PROGRAM} --help")
endif()

# Values of their own, for the options --help has: the plot's two formats, the diagnostic's eight
# tests (a comma-separated list), examples of counts, today's date (UTC, as --since reads it), and
# the machines of the stored runs as --history lists them.
set(own_values
  "--plot" "_${NAME}_files png svg"
  "--tests" "_${NAME}_tests"
  "--runs" "COMPREPLY=(\$(compgen -W '2 3 5 10' -- \"\$cur\"))"
  "--limit" "COMPREPLY=(\$(compgen -W '10 50 100 all' -- \"\$cur\"))"
  "--since" "COMPREPLY=(\$(compgen -W \"\$(date -u +%F)\" -- \"\$cur\"))"
  "--machine" "_${NAME}_machines")
set(own_cases "")
while(own_values)
  list(POP_FRONT own_values option action)
  if(option IN_LIST options)
    string(APPEND own_cases "        ${option}) ${action}; return ;;\n")
  endif()
endwhile()

string(REPLACE ";" " " words "${options}")
set(script "# bash completion for ${NAME}, generated from its --help text.\n")
# Folders, and the files whose names end in one of the extensions given.
string(APPEND script "_${NAME}_files() {\n")
# It takes the word being completed from its caller, which has already cut "--plot=" at its '='.
string(APPEND script "    local f ext\n")
string(APPEND script "    compopt -o filenames 2>/dev/null\n")
string(APPEND script "    COMPREPLY=(\$(compgen -d -- \"\$cur\"))\n")
string(APPEND script "    while IFS= read -r f; do\n")
string(APPEND script "        for ext in \"\$@\"; do [[ \$f == *.\$ext ]] && COMPREPLY+=(\"\$f\"); done\n")
string(APPEND script "    done < <(compgen -f -- \"\$cur\")\n")
string(APPEND script "}\n")
# The numbers 1 to 8 not yet in the list being typed, after its commas.
string(APPEND script "_${NAME}_tests() {\n")
string(APPEND script "    local prefix= n\n")
string(APPEND script "    [[ \$cur == *,* ]] && prefix=\${cur%,*},\n")
string(APPEND script "    COMPREPLY=()\n")
string(APPEND script "    for n in 1 2 3 4 5 6 7 8; do\n")
string(APPEND script "        [[ ,\$prefix == *,\$n,* ]] && continue\n")
string(APPEND script "        [[ \$prefix\$n == \"\$cur\"* ]] && COMPREPLY+=(\"\$prefix\$n\")\n")
string(APPEND script "    done\n")
string(APPEND script "}\n")
# The machine descriptions of the stored benchmark runs (those --compare --machine looks at): the
# last column of the program's --history table, read as text (never run), each offered once and
# quoted. The stress runs' table follows it and is not read.
string(APPEND script "_${NAME}_machines() {\n")
string(APPEND script "    local line at= machine\n")
string(APPEND script "    local -A seen=()\n")
string(APPEND script "    COMPREPLY=()\n")
string(APPEND script "    while IFS= read -r line; do\n")
string(APPEND script "        [[ \$line == 'Stress runs:' ]] && break\n")
string(APPEND script "        if [[ -z \$at ]]; then\n")
string(APPEND script "            [[ \$line == *' Machine' ]] && at=\$((\${#line} - 7))\n")
string(APPEND script "            continue\n")
string(APPEND script "        fi\n")
string(APPEND script "        [[ -z \$line ]] && break\n")
string(APPEND script "        machine=\${line:at}\n")
string(APPEND script "        [[ -z \$machine || -n \${seen[\$machine]-} ]] && continue\n")
string(APPEND script "        seen[\$machine]=1\n")
string(APPEND script "        [[ \${machine,,} == \"\${cur,,}\"* ]] && COMPREPLY+=(\"\$(printf '%q' \"\$machine\")\")\n")
string(APPEND script "    done < <(\"\${COMP_WORDS[0]}\" --history --limit all 2>/dev/null)\n")
string(APPEND script "}\n")
string(APPEND script "_${NAME}() {\n")
string(APPEND script "    local cur=\${COMP_WORDS[COMP_CWORD]} prev=\${COMP_WORDS[COMP_CWORD-1]} equals=\n")
# bash splits "--threads=4" at the '=' (COMP_WORDBREAKS): the option is then two words back.
string(APPEND script "    if [[ \$cur == = ]]; then\n")
string(APPEND script "        cur= equals=1\n")
string(APPEND script "    elif [[ \$prev == = ]] && ((COMP_CWORD >= 2)); then\n")
string(APPEND script "        prev=\${COMP_WORDS[COMP_CWORD-2]} equals=1\n")
string(APPEND script "    fi\n")
string(APPEND script "    case \$prev in\n")
string(APPEND script "${own_cases}")
string(APPEND script "${typed_file_cases}")
foreach(kind IN ITEMS file dir count duration size value)
  if(NOT ${kind}_options)
    continue()
  endif()
  string(REPLACE ";" "|" pattern "${${kind}_options}")
  if(kind STREQUAL "file")
    set(action "compopt -o filenames; COMPREPLY=(\$(compgen -f -- \"\$cur\")); return")
  elseif(kind STREQUAL "dir")
    set(action "compopt -o filenames; COMPREPLY=(\$(compgen -d -- \"\$cur\")); return")
  elseif(kind STREQUAL "count")
    set(action "COMPREPLY=(\$(compgen -W \"\$(seq 1 \$(nproc 2>/dev/null || echo 1)) all\" -- \"\$cur\")); return")
  elseif(kind STREQUAL "duration")
    set(action "COMPREPLY=(\$(compgen -W '30s 5m 10m 1h 2h' -- \"\$cur\")); return")
  elseif(kind STREQUAL "size")
    set(action "COMPREPLY=(\$(compgen -W '256M 512M 1G 2G 4G' -- \"\$cur\")); return")
  else()
    set(action "COMPREPLY=(); return")
  endif()
  string(APPEND script "        ${pattern}) ${action} ;;\n")
endforeach()
string(APPEND script "    esac\n")
# After an '=' only a value may follow, never another option.
string(APPEND script "    [[ -n \$equals ]] && { COMPREPLY=(); return; }\n")
string(APPEND script "    COMPREPLY=(\$(compgen -W '${words}' -- \"\$cur\"))\n")
string(APPEND script "}\n")
string(APPEND script "complete -F _${NAME} ${NAME}\n")
file(WRITE ${OUTPUT} "${script}")

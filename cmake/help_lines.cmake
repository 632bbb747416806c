# Runs PROGRAM with --help and gives its lines in HELP_LINES, with list-breaking characters
# (";", "[", "]") stood in for by <sc>, <lb>, <rb>; HelpLineText puts them back.
function(read_help_lines program)
  execute_process(COMMAND ${program} --help OUTPUT_VARIABLE help RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${program} --help failed (${code})")
  endif()
  string(REPLACE ";" "<sc>" help "${help}")
  string(REPLACE "[" "<lb>" help "${help}")
  string(REPLACE "]" "<rb>" help "${help}")
  string(REGEX REPLACE "\n$" "" help "${help}")
  string(REPLACE "\n" ";" lines "${help}")
  set(HELP_LINES "${lines}" PARENT_SCOPE)
endfunction()

function(help_line_text line out)
  string(REPLACE "<sc>" ";" line "${line}")
  string(REPLACE "<lb>" "[" line "${line}")
  string(REPLACE "<rb>" "]" line "${line}")
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

# An option line of the help text: two blanks, the option and its argument, two or more blanks,
# its description (which may also start on the next line). Sets <prefix>_OPTION, <prefix>_ARG
# and <prefix>_TEXT, or leaves <prefix>_OPTION empty for any other line.
function(parse_option_line line prefix)
  set(option "")
  set(arg "")
  set(text "")
  if(line MATCHES "^  (-[-A-Za-z0-9]+)(( [^ ]+)*)(  +(.*))?$")
    set(option "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_2}" arg)
    set(text "${CMAKE_MATCH_5}")
  endif()
  set(${prefix}_OPTION "${option}" PARENT_SCOPE)
  set(${prefix}_ARG "${arg}" PARENT_SCOPE)
  set(${prefix}_TEXT "${text}" PARENT_SCOPE)
endfunction()

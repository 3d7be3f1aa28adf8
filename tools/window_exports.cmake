# Writes the linker's dynamic list of the symbols the window module may bind
# to in the executable: every name in the module's dynamic symbol table,
# defined or not (its own inline copies bind to the executable's too).
# Called with -DNM=<nm> -DMODULE=<tervanel-window.so> -DOUT=<list>.
execute_process(COMMAND ${NM} -D --format=posix ${MODULE}
                OUTPUT_VARIABLE table RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "window_exports: ${NM} cannot read ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${table}")
set(list "{\n")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^[^ ]+" name "${line}")
  if(name AND NOT name MATCHES "@")
    string(APPEND list "  \"${name}\";\n")
  endif()
endforeach()
string(APPEND list "};\n")
file(WRITE ${OUT}.new "${list}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)

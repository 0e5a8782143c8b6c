# Writes the linker's inputs by which the program exports the parts of its C++ runtime
# that the display modules use: the modules link no libstdc++ and bind to the program's
# copy when they are loaded, so that a process holds one C++ runtime.
#
# The symbols are the modules' undefined ones that the C++ runtime defines: mangled names
# (_Z...) and the ABI's entry points (__cxa_..., __gxx_...), unversioned, since the
# modules are linked without libstdc++ (the C library's __cxa_atexit@GLIBC_... is not
# one). The version script tags them HOISTMAR_RUNTIME: a module's unversioned reference binds to a tagged definition, while a
# library linked against libstdc++.so.6 (Mesa's LLVM, say) asks for GLIBCXX_... or CXXABI_...
# and so keeps to that library's own copy, never half of each.
#
# OPTIONS is a response file for the compiler driver (@OPTIONS on the link line) naming the
# two scripts and requiring each symbol, which also pulls it out of libstdc++.a: a symbol
# the static runtime lacks fails the link instead of the module's loading.
#
# Usage: cmake -DNM=nm -DOUTPUT_DIR=DIR -DMODULES="a.so;b.so" -P runtime_exports.cmake
#        (writes DIR/runtime_exports.options, .dynamic and .version)
set(runtime_symbols "")
foreach(module IN LISTS MODULES)
  execute_process(COMMAND ${NM} -D --undefined-only --format=posix ${module}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${module}")
  endif()
  string(REGEX MATCHALL "(^|\n)(_Z|__cxa_|__gxx_)[^ @\n]* " names "${listing}")
  foreach(name IN LISTS names)
    string(STRIP "${name}" name)
    list(APPEND runtime_symbols ${name})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES runtime_symbols)
list(SORT runtime_symbols)

set(dynamic_list_file ${OUTPUT_DIR}/runtime_exports.dynamic)
set(version_script_file ${OUTPUT_DIR}/runtime_exports.version)
set(dynamic_list "{\n")
set(version_script "HOISTMAR_RUNTIME {\n  global:\n")
set(options "\"-Wl,--dynamic-list=${dynamic_list_file}\"\n\"-Wl,--version-script=${version_script_file}\"\n")
foreach(name IN LISTS runtime_symbols)
  string(APPEND dynamic_list "  ${name};\n")
  string(APPEND version_script "    ${name};\n")
  string(APPEND options "-Wl,--require-defined=${name}\n")
endforeach()
string(APPEND dynamic_list "};\n")
string(APPEND version_script "};\n")
# Without modules (no SDL2, no libchafa) nothing is exported, and the scripts, which may
# not be empty, are left out.
if(NOT runtime_symbols)
  set(options "")
endif()
# Unchanged files keep their times, so that the program is linked again only when the
# modules need something new.
file(CONFIGURE OUTPUT ${dynamic_list_file} CONTENT "${dynamic_list}" @ONLY)
file(CONFIGURE OUTPUT ${version_script_file} CONTENT "${version_script}" @ONLY)
file(CONFIGURE OUTPUT ${OUTPUT_DIR}/runtime_exports.options CONTENT "${options}" @ONLY)

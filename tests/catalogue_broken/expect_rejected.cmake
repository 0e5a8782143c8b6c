# Compiles SOURCE (syntax and constant evaluation only) and passes when the compiler
# rejects it with EXPECTED in its messages; with an empty EXPECTED, when it compiles.
# Run as: cmake -DCXX=... -DINCLUDE=... -DSOURCE=... -DEXPECTED=... -P expect_rejected.cmake
execute_process(
  COMMAND ${CXX} -std=c++20 -fsyntax-only -I${INCLUDE} ${SOURCE}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE messages
  ERROR_VARIABLE messages)

if(EXPECTED STREQUAL "")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${SOURCE} should compile but was rejected:\n${messages}")
  endif()
  return()
endif()

if(status EQUAL 0)
  message(FATAL_ERROR "${SOURCE} compiled, but the checks should have rejected it")
endif()
string(FIND "${messages}" "${EXPECTED}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "${SOURCE} was rejected, but the messages do not contain\n  ${EXPECTED}\n"
                      "They were:\n${messages}")
endif()

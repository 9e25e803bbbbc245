# The planning core builds and passes its tests on its own: a copy of
# workshop/ and nothing else, with its unit tests (tests/workshop/core/) as
# the copy's tests/, configured, built and tested as a project of its own,
# as the web page's build and any other host would take it.
#   cmake -DSOURCE=<workshop/> -DTESTS=<tests/workshop/core/> -DWORK=<scratch folder>
#         [-DJOBS=n] -P workshop_alone.cmake
# Fails on the first step that fails, with that step's output.
foreach(variable SOURCE TESTS WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "workshop_alone.cmake needs -D${variable}=...")
  endif()
endforeach()
if(NOT DEFINED JOBS)
  set(JOBS 2)
endif()

# Under a name of its own, so that nothing finds it as "workshop/".
set(copy ${WORK}/core)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SOURCE}/ DESTINATION ${copy})
file(COPY ${TESTS}/ DESTINATION ${copy}/tests)

function(step)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "workshop/ alone: `${ARGV}` failed (${status})")
  endif()
endfunction()

step(${CMAKE_COMMAND} -S ${copy} -B ${WORK}/build)
step(${CMAKE_COMMAND} --build ${WORK}/build --parallel ${JOBS})
# A copy that found no tests has passed nothing.
step(${CMAKE_CTEST_COMMAND} --test-dir ${WORK}/build --output-on-failure --no-tests=error)

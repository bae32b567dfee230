# Helpers shared by every folder's CMakeLists.txt.

if(CORVANE_FUZZ)
  # Everything in a fuzz build carries coverage and sanitizer instrumentation. Undefined behaviour ends
  # the run as a crash does, so that the fuzzer keeps the input that caused it.
  set(CORVANE_SANITIZE address,undefined)
  add_compile_options(-fsanitize=fuzzer-no-link,${CORVANE_SANITIZE} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${CORVANE_SANITIZE} -fno-sanitize-recover=all)
endif()

if(CORVANE_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# corvane_test(NAME name SOURCES ... LIBS ... [QT] [LABELS ...])
# A GoogleTest program registered with ctest. QT runs it on Qt's offscreen platform, with the modal-dialog
# answer and watchdog of testsupport/.
function(corvane_test)
  if(NOT CORVANE_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "QT" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${T_NAME} PRIVATE
    CORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    CORVANE_TESTDATA_DIR="${CMAKE_SOURCE_DIR}/../shared/testdata"
    CORVANE_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(env "CORVANE_INI=${CMAKE_BINARY_DIR}/tests/no-such-corvane.ini" "CORVANE_OBUTIL_SHM=private")
  if(T_QT)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
    if(TARGET corvane_testdialogs)
      target_link_libraries(${T_NAME} PRIVATE corvane_testdialogs)
    endif()
  endif()
  # One ctest entry per program: the cases of a program share its start-up, and the
  # environment list reaches every case intact.
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_color=no)
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}")
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# corvane_bench(NAME name SOURCES ... LIBS ...): a Google Benchmark program in build/bench, run by hand.
function(corvane_bench)
  if(NOT CORVANE_BENCH)
    return()
  endif()
  find_package(benchmark REQUIRED)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_compile_definitions(${B_NAME} PRIVATE
    CORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    CORVANE_TESTDATA_DIR="${CMAKE_SOURCE_DIR}/../shared/testdata"
    CORVANE_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
endfunction()

# corvane_fuzz(NAME name SOURCES ... LIBS ... [TIMEOUT seconds] [MAX_LEN bytes])
# A libFuzzer target in build/fuzz (clang, CORVANE_FUZZ=ON). Its seeds are corpus/<name>/ and its kept
# reproducers regressions/<name>/ beside the calling CMakeLists.txt. TIMEOUT (default 10) is the longest
# one input may run; MAX_LEN (default 4096) the longest input the fuzzer makes. Each target is one line of
# build/fuzz/targets.tsv (name, timeout, max_len, seeds, regressions), which scripts/fuzz.sh reads, and
# one ctest entry that runs its seeds and reproducers once.
function(corvane_fuzz)
  if(NOT CORVANE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "NAME;TIMEOUT;MAX_LEN" "SOURCES;LIBS" ${ARGN})
  if(NOT F_TIMEOUT)
    set(F_TIMEOUT 10)
  endif()
  if(NOT F_MAX_LEN)
    set(F_MAX_LEN 4096)
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_include_directories(${F_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer,${CORVANE_SANITIZE})
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,${CORVANE_SANITIZE})
  target_compile_definitions(${F_NAME} PRIVATE CORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)

  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${F_NAME})
  set(regressions ${CMAKE_CURRENT_SOURCE_DIR}/regressions/${F_NAME})
  get_property(listed GLOBAL PROPERTY CORVANE_FUZZ_TARGETS)
  if(NOT listed)
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz/targets.tsv "")
  endif()
  set_property(GLOBAL APPEND PROPERTY CORVANE_FUZZ_TARGETS ${F_NAME})
  file(APPEND ${CMAKE_BINARY_DIR}/fuzz/targets.tsv
       "${F_NAME}\t${F_TIMEOUT}\t${F_MAX_LEN}\t${seeds}\t${regressions}\n")

  if(CORVANE_TESTS)
    # Every seed and reproducer once: -runs=0 reads the folders and stops before fuzzing.
    set(inputs)
    foreach(dir ${regressions} ${seeds})
      if(IS_DIRECTORY ${dir})
        list(APPEND inputs ${dir})
      endif()
    endforeach()
    if(inputs)
      add_test(NAME ${F_NAME}_inputs
               COMMAND ${F_NAME} -runs=0 -timeout=${F_TIMEOUT} -max_len=${F_MAX_LEN}
                       -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}- ${inputs})
      set_tests_properties(${F_NAME}_inputs PROPERTIES LABELS fuzz TIMEOUT 300
                           ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CORVANE_OBUTIL_SHM=private")
    endif()
  endif()
endfunction()

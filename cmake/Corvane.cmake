# Helpers shared by every folder's CMakeLists.txt.

if(CORVANE_FUZZ)
  # Everything in a fuzz build carries coverage and sanitizer instrumentation.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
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

# corvane_fuzz(NAME name SOURCES ... LIBS ...): a libFuzzer target in build/fuzz (clang, CORVANE_FUZZ=ON).
function(corvane_fuzz)
  if(NOT CORVANE_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
  set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()

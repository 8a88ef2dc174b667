# Project-wide compiler settings and the helpers every CMakeLists uses.
option(ZN_WERROR "Treat compiler warnings as errors" OFF)
option(ZN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ZN_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
option(ZN_BENCH "Build the benchmark programs (target zn_benchmarks; never run by CTest)" ON)
if(ZN_FUZZ OR ZN_SANITIZE)
    set(ZN_BENCH OFF)   # timings of instrumented code mean nothing
endif()

# The tree whose Zenthra/ directory the engine runs in. Modules are placed below it at the paths
# the engine searches. Sanitizer and fuzz builds use a tree of their own so that their modules
# never replace those of the normal build.
set(ZN_RUN_ROOT "${CMAKE_SOURCE_DIR}" CACHE PATH "Root of the run tree (holds Zenthra/ and Libs/build/)")
set(ZN_TOOLCHAIN_BUILD_DIR "build/linux/gcc/release")
set(ZN_LIBS_MODULE_DIR "${ZN_RUN_ROOT}/Libs/${ZN_TOOLCHAIN_BUILD_DIR}")

set(CMAKE_POSITION_INDEPENDENT_CODE ON)   # modules link the static core libraries
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

add_compile_options(-Wall -Wextra)
if(ZN_WERROR)
    add_compile_options(-Werror)
endif()
if(ZN_SANITIZE OR ZN_FUZZ)
    # No vptr check: modules keep their type information hidden, so an interface object made on
    # the other side of a module boundary never matches the module's own copy of its type.
    set(ZN_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(${ZN_SAN_FLAGS} -g)
    add_link_options(${ZN_SAN_FLAGS})
endif()
if(ZN_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
    add_custom_target(zn_fuzzers)
endif()
# What CTest gives every fuzz target: inputs after the replay, and seconds for one input.
set(ZN_FUZZ_RUNS 20000 CACHE STRING "Inputs each fuzz target tries in CTest after the replay")
set(ZN_FUZZ_TIMEOUT 10 CACHE STRING "Seconds one fuzz input may take before it counts as a hang")

find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
if(ZN_BENCH)
    find_package(benchmark REQUIRED)
    add_custom_target(zn_benchmarks)
endif()

# zn_add_library(<name> [STATIC] SOURCES ... [LIBS ...] [PUBLIC_INCLUDE <dir>])
# A static library whose headers are included relative to Libs/ (e.g. "Core/Templates/Array.hpp").
function(zn_add_library name)
    cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${A_SOURCES})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/Libs")
    if(A_LIBS)
        target_link_libraries(${name} PUBLIC ${A_LIBS})
    endif()
endfunction()

# zn_glob_library(<name> [LIBS ...] [TEST_LIBS ...] [EXCLUDE <dir>...] [INCLUDE_DIRS <dir>...])
# A static library made of every .cpp below the current folder, except those in Tests/, Fuzz/,
# Bench/ and the excluded sub-folders, plus one test program made of every .cpp in Tests/.
function(zn_glob_library name)
    cmake_parse_arguments(A "" "" "LIBS;TEST_LIBS;EXCLUDE;INCLUDE_DIRS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    foreach(dir Tests Fuzz Bench ${A_EXCLUDE})
        list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/(.*/)?${dir}/")
    endforeach()
    if(sources)
        zn_add_library(${name} SOURCES ${sources} LIBS ${A_LIBS})
        target_include_directories(${name} PUBLIC ${A_INCLUDE_DIRS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}/Libs" ${A_INCLUDE_DIRS})
        target_link_libraries(${name} INTERFACE ${A_LIBS})
    endif()
    file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/Tests/*.cpp")
    if(tests)
        zn_add_test(${name}_tests SOURCES ${tests} LIBS ${name} ${A_TEST_LIBS})
        if(TARGET ${name}_tests)
            target_compile_definitions(${name}_tests PRIVATE
                "ZN_SOURCE_DIR=\"${CMAKE_SOURCE_DIR}\"" "ZN_TEST_DATA_DIR=\"${CMAKE_CURRENT_SOURCE_DIR}/Tests/Data\"")
        endif()
    endif()
endfunction()

# zn_add_test(<name> SOURCES ... [LIBS ...] [PROPERTIES ...])
# A GoogleTest program registered with CTest; tests run with the test's own directory as
# working directory unless WORKING_DIRECTORY is given in PROPERTIES.
function(zn_add_test name)
    if(ZN_FUZZ)
        return()
    endif()
    cmake_parse_arguments(A "" "WORKING_DIRECTORY" "SOURCES;LIBS;PROPERTIES" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    if(NOT A_WORKING_DIRECTORY)
        set(A_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY "${A_WORKING_DIRECTORY}"
        PROPERTIES ENVIRONMENT "ZENTHRA_NO_DIALOGS=1" ${A_PROPERTIES})
endfunction()

# zn_add_bench(<name> SOURCES ... [LIBS ...])
# A Google Benchmark program (its cases named "<case>/ours" and "<case>/reference", its main calls
# zn::Bench::RunAll), part of the target zn_benchmarks and found by scripts/run-benchmarks.sh
# through the file benchmarks/<name>.path of the build tree. CTest never runs it.
function(zn_add_bench name)
    if(NOT ZN_BENCH)
        return()
    endif()
    cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_LIBS} ZnBench)
    add_dependencies(zn_benchmarks ${name})
    file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/benchmarks/${name}.path" CONTENT "$<TARGET_FILE:${name}>\n")
endfunction()

# zn_add_fuzzer(<name> SOURCES ... [LIBS ...] [SEEDS <file or dir>...] [RUNS n] [RSS_LIMIT_MB n]
#               [MALLOC_LIMIT_MB n])
# A libFuzzer target, built only in the fuzz build (label "fuzz"). Its inputs are the SEEDS
# (files, or folders whose files are all seeds) and the committed regression folder
# "regressions/<name>/" beside its first source: every input that ever crashed, hung or ran out of
# memory. CTest replays all of them and then fuzzes RUNS inputs from the seeds with a fixed seed,
# so the result is the same on every run; scripts/run-fuzz-campaign.sh runs the long campaigns and
# fills the regression folders. The memory limits catch a loader that overshoots its budget.
function(zn_add_fuzzer name)
    if(NOT ZN_FUZZ)
        return()
    endif()
    cmake_parse_arguments(A "" "RUNS;RSS_LIMIT_MB;MALLOC_LIMIT_MB" "SOURCES;LIBS;SEEDS" ${ARGN})
    if(NOT A_RUNS)
        set(A_RUNS ${ZN_FUZZ_RUNS})
    endif()
    if(NOT A_RSS_LIMIT_MB)
        set(A_RSS_LIMIT_MB 2048)
    endif()
    if(NOT A_MALLOC_LIMIT_MB)
        set(A_MALLOC_LIMIT_MB ${A_RSS_LIMIT_MB})
    endif()
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(zn_fuzzers ${name})

    # The seeds are gathered into one folder, since libFuzzer fuzzes folders only.
    set(seeds "${CMAKE_CURRENT_BINARY_DIR}/${name}_seeds")
    file(REMOVE_RECURSE "${seeds}")
    file(MAKE_DIRECTORY "${seeds}")
    foreach(seed ${A_SEEDS})
        get_filename_component(seed "${seed}" ABSOLUTE)
        if(IS_DIRECTORY "${seed}")
            file(GLOB files LIST_DIRECTORIES false "${seed}/*")
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${seed}")
        else()
            set(files "${seed}")
        endif()
        foreach(file ${files})
            file(COPY "${file}" DESTINATION "${seeds}")
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
        endforeach()
    endforeach()

    list(GET A_SOURCES 0 first)
    get_filename_component(first "${first}" ABSOLUTE)
    get_filename_component(dir "${first}" DIRECTORY)
    set(regressions "${dir}/regressions/${name}")
    set(options -rss_limit_mb=${A_RSS_LIMIT_MB} -malloc_limit_mb=${A_MALLOC_LIMIT_MB} -timeout=${ZN_FUZZ_TIMEOUT})

    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} "-DFUZZER=$<TARGET_FILE:${name}>" "-DSEEDS=${seeds}"
             "-DREGRESSIONS=${regressions}" "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/${name}_work"
             "-DRUNS=${A_RUNS}" "-DOPTIONS=${options}" -P "${CMAKE_SOURCE_DIR}/cmake/RunFuzzer.cmake")
    set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 900)

    # One line per target for the campaign script: name, program, seeds, regressions, options.
    list(JOIN options " " options_text)
    set_property(GLOBAL APPEND PROPERTY ZN_FUZZ_TARGETS
                 "${name}|$<TARGET_FILE:${name}>|${seeds}|${regressions}|${options_text}")
endfunction()

# Writes the list of fuzz targets for scripts/run-fuzz-campaign.sh; called once at the end.
function(zn_write_fuzz_targets)
    if(NOT ZN_FUZZ)
        return()
    endif()
    get_property(targets GLOBAL PROPERTY ZN_FUZZ_TARGETS)
    list(JOIN targets "\n" text)
    file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/fuzz-targets.txt" CONTENT "${text}\n")
endfunction()

# zn_add_module(<name> OUTPUT_DIR <dir> EXPORTS <symbol>... SOURCES ... [LIBS ...])
# A loadable module "<name>.so" (no lib prefix) placed in <dir>. Only the listed entry points are
# exported, and globals and function statics stay the module's own, so unloading it destroys them.
# Each entry point is declared extern "C" [[gnu::visibility("default")]]: everything else is hidden,
# and the version script also keeps the symbols of the linked static libraries local.
function(zn_add_module name)
    cmake_parse_arguments(A "" "OUTPUT_DIR" "EXPORTS;SOURCES;LIBS" ${ARGN})
    add_library(${name} MODULE ${A_SOURCES})
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}.version")
    list(JOIN A_EXPORTS "; " exports)
    file(WRITE "${script}" "{ global: ${exports}; local: *; };\n")
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        SUFFIX ".so"
        LIBRARY_OUTPUT_DIRECTORY "${A_OUTPUT_DIR}"
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        LINK_DEPENDS "${script}")
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)   # clang has no unique symbols
    target_link_options(${name} PRIVATE "-Wl,--version-script=${script}")
    if(NOT ZN_SANITIZE AND NOT ZN_FUZZ)   # sanitizer runtimes resolve from the executable
        target_link_options(${name} PRIVATE -Wl,--no-undefined)
    endif()
    if(A_LIBS)
        target_link_libraries(${name} PRIVATE ${A_LIBS})
    endif()
endfunction()

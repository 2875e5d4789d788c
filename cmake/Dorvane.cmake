# Each source folder is one static library, named dorvane_<folder>, built from every
# .cpp and .h in it. Headers are included as "<folder>/Name.h".
function(dorvane_library folder)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(sources)
        file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
             ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
        add_library(dorvane_${folder} STATIC ${sources})
        target_include_directories(dorvane_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(dorvane_${folder} PUBLIC ${ARG_DEPS})
    else()
        # A folder whose code is still headers only.
        add_library(dorvane_${folder} INTERFACE)
        target_include_directories(dorvane_${folder} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(dorvane_${folder} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# Every tst_*.cpp in the calling folder becomes one test executable and one ctest test.
# Tests never see the real user's folders: HOME and the XDG folders point into the build
# tree, and each test makes its own temporary world below that. The programs named in
# DORVANE_UNPRIVILEGED_TESTS (tests/CMakeLists.txt) carry the label "unprivileged":
# scripts/test.sh runs them once more as an unprivileged user.
function(dorvane_tests)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    set(sandbox ${CMAKE_BINARY_DIR}/test-sandbox)
    foreach(source ${tests})
        get_filename_component(name ${source} NAME_WE)
        add_executable(${name} ${source})
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} dorvane_testsupport Qt6::Test)
        add_test(NAME ${name} COMMAND ${name})
        if(name IN_LIST DORVANE_UNPRIVILEGED_TESTS)
            set_tests_properties(${name} PROPERTIES LABELS unprivileged)
        endif()
        set_tests_properties(${name} PROPERTIES
            TIMEOUT 300
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;DORVANE_TEST_WORLD=1;HOME=${sandbox}/home;XDG_CONFIG_HOME=${sandbox}/config;XDG_DATA_HOME=${sandbox}/data;XDG_CACHE_HOME=${sandbox}/cache;XDG_RUNTIME_DIR=${sandbox}/runtime;DORVANE_HOME=${sandbox}/program;DORVANE_DRIVES=${sandbox}/drive;DORVANE_BINARY=$<TARGET_FILE:dorvane>;DORVANE_CLI_BINARY=$<TARGET_FILE:dorvane-cli>;DBUS_SESSION_BUS_ADDRESS=disabled:;ASAN_OPTIONS=detect_leaks=0")
    endforeach()
endfunction()

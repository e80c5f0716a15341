# SPDX-FileCopyrightText: 2026 zorbix
# SPDX-License-Identifier: GPL-3.0-or-later
# Every test process gets a home and XDG folders of its own under the build tree, made afresh
# before each run by a CTest fixture: nothing a test runs, however wrong, can reach a player's
# files in the account's real home, and what a test that died left behind is wiped by the next
# run. TMPDIR points there as well, so temporary folders and the small disk's mount point stay
# inside the test's own folder.
#
# rolla_test_home(<test>...) is called in the folder that adds the tests.
function(rolla_test_home)
    # A cross build's tests run under an emulator (Wine), which keeps its own setup in the home;
    # they are the plain tests of the rules, which touch no player's files.
    if(CMAKE_CROSSCOMPILING)
        return()
    endif()
    foreach(test IN LISTS ARGN)
        set(folder ${CMAKE_BINARY_DIR}/test-homes/${test})
        add_test(NAME ${test}.home
            COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -P ${PROJECT_SOURCE_DIR}/cmake/FreshHome.cmake)
        set_tests_properties(${test}.home PROPERTIES FIXTURES_SETUP ${test}.home)
        set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED ${test}.home)
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
            HOME=${folder}/home
            XDG_CONFIG_HOME=${folder}/home/.config
            XDG_DATA_HOME=${folder}/home/.local/share
            XDG_CACHE_HOME=${folder}/home/.cache
            XDG_STATE_HOME=${folder}/home/.local/state
            XDG_RUNTIME_DIR=${folder}/runtime
            TMPDIR=${folder}/tmp)
    endforeach()
endfunction()

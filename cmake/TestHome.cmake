# SPDX-FileCopyrightText: 2026 zorbix
# SPDX-License-Identifier: GPL-3.0-or-later
# Every test process gets a home and XDG folders of its own under the build tree, made afresh
# before each run by a CTest fixture: nothing a test runs, however wrong, can reach a player's
# files in the account's real home, and what a test that died left behind is wiped by the next
# run. TMPDIR points there as well, so temporary folders and the small disk's mount point stay
# inside the test's own folder.
#
# Some tests act as another user (nobody) and reach their folders by path, so every folder above
# the homes must let others pass. Where the build tree lies under one that does not (root's own
# home, mode 700, as a clean clone there has it), the homes go to the system's temporary folder
# instead, under a name of this build tree's own.
function(rolla_test_home_base out)
    set(base ${CMAKE_BINARY_DIR}/test-homes)
    execute_process(
        COMMAND sh -c "d=\"$1\"; while [ \"$d\" != / ]; do case $(stat -c %A \"$d\") in *x|*t) ;; *) exit 1 ;; esac; d=$(dirname \"$d\"); done"
                sh ${CMAKE_BINARY_DIR}
        RESULT_VARIABLE closed)
    if(NOT closed EQUAL 0)
        string(MD5 tree ${CMAKE_BINARY_DIR})
        string(SUBSTRING ${tree} 0 12 tree)
        set(base /tmp/rolla-test-homes-${tree})
    endif()
    set(${out} ${base} PARENT_SCOPE)
endfunction()

# rolla_test_home(<test>...) is called in the folder that adds the tests.
function(rolla_test_home)
    # A cross build's tests run under an emulator (Wine), which keeps its own setup in the home;
    # they are the plain tests of the rules, which touch no player's files.
    if(CMAKE_CROSSCOMPILING)
        return()
    endif()
    rolla_test_home_base(base)
    foreach(test IN LISTS ARGN)
        set(folder ${base}/${test})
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

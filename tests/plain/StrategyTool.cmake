# SPDX-FileCopyrightText: 2026 zorbix
# SPDX-License-Identifier: GPL-3.0-or-later
# rolla-strategy as a player runs it: its figures, its seeded games against its own expected score,
# and its refusals. Run by CTest:  cmake -DTOOL=<rolla-strategy> [-DEMULATOR=wine] -P StrategyTool.cmake
cmake_minimum_required(VERSION 3.21)

# Runs the tool; sets out (stdout, lines as a list), code and err.
macro(tool)
    execute_process(COMMAND ${EMULATOR} ${TOOL} ${ARGN}
        OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
    string(REPLACE "\r" "" out "${out}")
    string(STRIP "${out}" out)
    string(REPLACE "\n" ";" out "${out}")
endmacro()

# Figures of three decimals as whole thousandths.
function(thousandths figure var)
    string(REPLACE "." "" digits "${figure}")
    math(EXPR value "${digits}")
    set(${var} ${value} PARENT_SCOPE)
endfunction()

foreach(case "Chance=23.333" "Sixes=12.639" "Ones=2.106" "Rolla=0.000" "Pop Quiz=25.000")
    string(REPLACE "=" ";" parts "${case}")
    list(GET parts 0 rows)
    list(GET parts 1 expected)
    tool(--expect --rows "${rows}")
    if(NOT code EQUAL 0 OR NOT out STREQUAL expected)
        message(SEND_ERROR "--expect --rows ${rows}: '${out}' (exit ${code}), not ${expected}")
    endif()
endforeach()
tool(--expect --rows "Pop Quiz" --bonus 40)
if(NOT out STREQUAL "40.000")
    message(SEND_ERROR "--bonus 40: '${out}'")
endif()

# Seeded games of the best play against the expected score: within three standard errors.
foreach(rows "Ones,Twos,Threes,Fours,Fives,Sixes,Three-Of-A-Kind,Four-Of-A-Kind,Full House,Wak-A-Die,Pop Quiz,Rolla,Chance"
             "Three-Of-A-Kind,Full House,Chance")
    tool(--expect --rows "${rows}")
    set(expect "${out}")
    tool(--simulate 300 --seed 11 --rows "${rows}")
    list(LENGTH out lines)
    if(NOT code EQUAL 0 OR NOT lines EQUAL 2)
        message(SEND_ERROR "--simulate over ${rows}: '${out}' (exit ${code}): ${err}")
        continue()
    endif()
    list(GET out 0 mean)
    list(GET out 1 se)
    thousandths(${expect} e)
    thousandths(${mean} m)
    thousandths(${se} s)
    math(EXPR off "${m} - ${e}")
    if(off LESS 0)
        math(EXPR off "-(${off})")
    endif()
    math(EXPR limit "3 * ${s}")
    if(off GREATER limit)
        message(SEND_ERROR "over ${rows}: mean ${mean} is more than 3 x ${se} from ${expect}")
    endif()
    message(STATUS "over ${rows}: expect ${expect}, 300 games ${mean} +- ${se}")
endforeach()

# The same seed plays the same games; every level plays.
tool(--simulate 40 --seed 2.5 --level casual)
set(first "${out}")
tool(--simulate 40 --seed 2.5 --level casual)
if(NOT out STREQUAL first OR first STREQUAL "")
    message(SEND_ERROR "the same seed gave '${first}' and '${out}'")
endif()
foreach(level best steady casual beginner)
    tool(--simulate 20 --seed 1 --level ${level} --rows "Chance,Sixes")
    list(LENGTH out lines)
    if(NOT code EQUAL 0 OR NOT lines EQUAL 2)
        message(SEND_ERROR "--level ${level}: '${out}' (exit ${code})")
    endif()
endforeach()

# Refusals: exit 2, a reason on the error stream, nothing on the figures' stream.
foreach(args "" "--expect;--rows;Onez" "--expect;--rows;Ones,Ones" "--simulate;10" "--simulate;0;--seed;1"
             "--expect;--bonus;-1" "--expect;--bonus" "--simulate;5;--seed;1;--level;expert" "--expect;--seed;3"
             "--expect;--simulate;5;--seed;1" "--frobnicate")
    tool(${args})
    if(NOT code EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "rolla-strategy: ")
        message(SEND_ERROR "'${args}': exit ${code}, out '${out}', err '${err}'")
    endif()
endforeach()
tool(--help)
if(NOT code EQUAL 0 OR NOT "${out}" MATCHES "--simulate N --seed S")
    message(SEND_ERROR "--help: exit ${code}")
endif()

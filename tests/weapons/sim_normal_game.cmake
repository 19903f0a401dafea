# A Normal game in dorvane-sim, driven by a simple scripted player, run twice
# with one seed. The first trace must show the weapons at work (shots, bombs,
# clouds, kills, dropped and collected items, a growing score); the second
# must equal it byte for byte.
#
# cmake -DSIM=<dorvane-sim> -DRUN_DIR=<generated assets> -DWORK_DIR=<scratch> -P sim_normal_game.cmake

foreach(var SIM RUN_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()
if(NOT EXISTS "${RUN_DIR}/model/table_BIG.mqo" OR NOT EXISTS "${RUN_DIR}/sound/bombexp.mp3")
  message("SKIPPED: the asset set is not generated in ${RUN_DIR}")
  return()
endif()

# A working folder of its own, so that a save file written by an end screen
# never lands in the shared run folder.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/game")
foreach(sub model image sound)
  file(CREATE_LINK "${RUN_DIR}/${sub}" "${WORK_DIR}/game/${sub}" SYMBOLIC)
endforeach()

# The player: from the title menu (Enter opens the Sortie list, Down picks
# Normal, Enter starts it), Q for the first-person view with the aim pitched
# 10 degrees down (50 mouse pixels) so that the shots sweep the ground ahead.
# Then for 60 s: fire held; the turret turns 8 pixels every 3 frames; a bomb
# every 120 frames; forward along the aim for 180 frames of every 300.
set(script "wait 1s\ntap Enter 5\nwait 10\ntap Down 5\nwait 10\ntap Enter 5\nwait 30\n")
string(APPEND script "tap Q 3\nmove 0 50\nwait 3\ndown Z\n")
set(f 0)
while(f LESS 3600)
  math(EXPR inPeriod "${f} % 300")
  math(EXPR inBombs "${f} % 120")
  if(inPeriod EQUAL 0)
    string(APPEND script "down W\n")
  elseif(inPeriod EQUAL 180)
    string(APPEND script "up W\n")
  endif()
  if(inBombs EQUAL 60)
    string(APPEND script "tap X 3\n")
  else()
    string(APPEND script "move 8 0\nwait 3\n")
  endif()
  math(EXPR f "${f} + 3")
endwhile()
string(APPEND script "up Z W\nwait 10\n")
file(WRITE "${WORK_DIR}/normal_game.sim" "${script}")

foreach(run 1 2)
  execute_process(
    COMMAND "${SIM}" --seed 5 --script "${WORK_DIR}/normal_game.sim" --trace "${WORK_DIR}/trace${run}.jsonl"
            --dir "${WORK_DIR}/game"
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dorvane-sim run ${run} failed: ${result}")
  endif()
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK_DIR}/trace1.jsonl" "${WORK_DIR}/trace2.jsonl"
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the same seed and script gave two different traces")
endif()

set(trace "${WORK_DIR}/trace1.jsonl")
file(STRINGS "${trace}" lines)
list(LENGTH lines frames)
if(frames LESS 3000)
  message(FATAL_ERROR "only ${frames} frames of play; the game should last the whole script")
endif()

# Something the trace must show at least once, by a pattern of one line.
function(expect_some what pattern)
  file(STRINGS "${trace}" found REGEX "${pattern}" LIMIT_COUNT 1)
  if(NOT found)
    message(FATAL_ERROR "the trace never shows ${what}")
  endif()
endfunction()

expect_some("a Normal game" "\"mode\":1,")
expect_some("shots in flight" "\"shots\":\\[\\[")
expect_some("bombs in flight" "\"bombs\":\\[\\{")
expect_some("a gas cloud" "\"clouds\":\\[\\{\"index\":[0-9]+,\"cloudFrame\":5,")
expect_some("a shot hitting an enemy" "\"sound/hit.mp3\"")
expect_some("a killed enemy" "\"state\":4,")
expect_some("a chaser's death" "\"sound/death.mp3\"")
expect_some("a dropped item" "\"items\":\\[\\{")
expect_some("an item picked up" "\"sound/item.mp3\"")

# The score grows over the game.
list(GET lines -1 last)
string(REGEX MATCH "\"score\":([0-9]+)" found "${last}")
if(NOT found OR CMAKE_MATCH_1 LESS 1000)
  message(FATAL_ERROR "the score at the end is '${CMAKE_MATCH_1}', expected kills worth 1000 or more")
endif()
message(STATUS "${frames} frames of play, final score ${CMAKE_MATCH_1}")

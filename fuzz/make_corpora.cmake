# Fills one seed folder per fuzz target from the generated asset set and the
# small seeds that make_seeds writes.
# cmake -DRUN_DIR=<assets> -DSOURCE_DIR=<sources> -DCORPUS=<folder> -DSEEDS=<make_seeds> -P make_corpora.cmake
function(seed target)
  file(MAKE_DIRECTORY ${CORPUS}/${target})
  foreach(pattern ${ARGN})
    file(GLOB found ${pattern})
    foreach(f ${found})
      get_filename_component(name ${f} NAME)
      file(COPY_FILE ${f} ${CORPUS}/${target}/${name} ONLY_IF_DIFFERENT)
    endforeach()
  endforeach()
endfunction()

seed(fuzz_mqo ${RUN_DIR}/model/*.mqo)
seed(fuzz_pmd ${RUN_DIR}/model/*.pmd)
seed(fuzz_vmd ${RUN_DIR}/model/*.vmd)
# The game's pictures (640 x 480) and sounds are far larger than a seed
# needs: the MP3, picture and replay seeds are made small instead.
file(MAKE_DIRECTORY ${CORPUS}/fuzz_mp3 ${CORPUS}/fuzz_image ${CORPUS}/fuzz_replay)
execute_process(COMMAND ${SEEDS} ${CORPUS}/fuzz_mp3 ${CORPUS}/fuzz_image ${CORPUS}/fuzz_replay
                COMMAND_ERROR_IS_FATAL ANY)
# The replays of the evidence the simulator's tests keep: format 1, one of
# them with the all-zero random state.
seed(fuzz_replay ${SOURCE_DIR}/tests/sim/evidence/*.dvr)
seed(fuzz_sim_script ${SOURCE_DIR}/tests/sim/scripts/*.txt)
file(MAKE_DIRECTORY ${CORPUS}/fuzz_save_file)
file(WRITE ${CORPUS}/fuzz_save_file/scores "0123456789abcdef")
file(WRITE ${CORPUS}/fuzz_save_file/short "0123")

# The game's sound clips: synthesised with sox by assets/sound/make_sounds.sh into the built
# assets folder (<build>/assets/sounds/<clip>.wav), then checked against the names the game
# can ask for, which sound_clip_list prints from the game's own list. The clips are made again
# only when the script changes; the check runs again when the list changes too.
find_program(SOX sox REQUIRED)
find_program(BASH bash REQUIRED)
set(SALON_SOUND_SCRIPT ${CMAKE_SOURCE_DIR}/assets/sound/make_sounds.sh)
set(SALON_SOUND_OUT ${CMAKE_BINARY_DIR}/assets/sounds)
set(SALON_SOUNDS_MADE ${CMAKE_BINARY_DIR}/sounds/made.stamp)
set(SALON_SOUNDS_CHECKED ${CMAKE_BINARY_DIR}/sounds/checked.stamp)
set(SALON_SOUND_NAMES ${CMAKE_BINARY_DIR}/sounds/clips.txt)

add_executable(sound_clip_list ${CMAKE_SOURCE_DIR}/assets/sound/sound_clip_list.cpp)
# It reads the game's list of clips, a header of its own.
salon_link_root(sound_clip_list game game ${CMAKE_SOURCE_DIR}/src/game PRIVATE)

add_custom_command(OUTPUT ${SALON_SOUNDS_MADE}
  COMMAND ${BASH} ${SALON_SOUND_SCRIPT} ${SALON_SOUND_OUT}
  COMMAND ${CMAKE_COMMAND} -E touch ${SALON_SOUNDS_MADE}
  DEPENDS ${SALON_SOUND_SCRIPT}
  COMMENT "Sounds: synthesising every clip" VERBATIM)
add_custom_command(OUTPUT ${SALON_SOUNDS_CHECKED}
  COMMAND sound_clip_list ${SALON_SOUND_NAMES}
  COMMAND ${CMAKE_COMMAND} -DLIST=${SALON_SOUND_NAMES} -DDIR=${SALON_SOUND_OUT}
          -DSTAMP=${SALON_SOUNDS_CHECKED} -P ${CMAKE_SOURCE_DIR}/assets/sound/check_sounds.cmake
  DEPENDS ${SALON_SOUNDS_MADE} sound_clip_list ${CMAKE_SOURCE_DIR}/assets/sound/check_sounds.cmake
  COMMENT "Sounds: checking a clip was made for every name the game asks for" VERBATIM)
add_custom_target(salon_sounds ALL DEPENDS ${SALON_SOUNDS_CHECKED})
if(TARGET salon_frontend)
  add_dependencies(salon_frontend salon_sounds)
endif()

# Writes to OUT one SVG of WIDTH x HEIGHT pixels that draws the SVGs of SOURCES ("a.svg,b.svg",
# bottom to top) stacked in the same frame: each source kept whole as a nested picture, the
# frame being the first source's viewBox (every source of a stack has the same one).
string(REPLACE "," ";" sources "${SOURCES}")
set(body "")
set(frame "")
foreach(source ${sources})
  file(READ ${source} svg)
  string(REGEX REPLACE "<\\?xml[^>]*\\?>" "" svg "${svg}")
  string(REGEX MATCH "viewBox=\"[^\"]*\"" box "${svg}")
  if(box STREQUAL "")
    message(FATAL_ERROR "${source} has no viewBox")
  endif()
  if(frame STREQUAL "")
    set(frame "${box}")
  elseif(NOT box STREQUAL frame)
    message(FATAL_ERROR "${source} has ${box}, the stack's frame is ${frame}")
  endif()
  string(APPEND body "${svg}\n")
endforeach()
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
file(WRITE ${OUT} "<svg xmlns=\"http://www.w3.org/2000/svg\" ${frame} width=\"${WIDTH}\" "
                  "height=\"${HEIGHT}\">\n${body}</svg>\n")

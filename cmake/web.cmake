# The browser build (the `web` preset, Emscripten): the libraries come from the prefix that
# scripts/web/deps.sh fills from Debian's sources, never from Emscripten's ports; the assets
# are those of a native build (the asset pipeline's tools run on the host), put into packages
# by its web_asset_packs (scripts/web.sh) that the page fetches; the page is ours (web/).

set(SALON_WEB_PREFIX "$ENV{HOME}/.cache/salon-web/prefix" CACHE PATH
    "Where scripts/web/deps.sh installed the libraries built for the browser")
if(NOT EXISTS ${SALON_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "No libraries for the browser in ${SALON_WEB_PREFIX}: run scripts/web.sh")
endif()

# Only the prefix is searched: nothing of the host is linked by mistake.
list(PREPEND CMAKE_FIND_ROOT_PATH ${SALON_WEB_PREFIX})
list(PREPEND CMAKE_PREFIX_PATH ${SALON_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${SALON_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# CLI11 throws; without -sUSE_SDL=0 Emscripten puts its SDL 1 headers first on the path.
# (Emscripten 3.1.6's libc++ has only the experimental coroutines: engine/core/coroutine.h.)
add_compile_options(-fexceptions -sUSE_SDL=0 -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sUSE_SDL=0)

# Inside the page the assets lie at /assets (the salon command's default asset folder).
set(SALON_ASSET_OUT /assets)

# The page: web/index.html with web/page.js before the game's own script. The assets are not
# linked in: the page fetches them in packages (web/page.js) and writes them below /assets.
function(salon_web_page target)
  set(web ${CMAKE_SOURCE_DIR}/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    "SHELL:--shell-file ${web}/index.html"
    "SHELL:--pre-js ${web}/page.js"
    # The window loop hands the page back to the browser each turn.
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=131072
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sMINIFY_HTML=0 -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    # SDL's sound and timers call these helpers of Emscripten's (a file: a $ on a command line
    # is the shell's).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library_funcs.json"
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency']")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${web}/index.html ${web}/page.js ${web}/library_funcs.json)
endfunction()

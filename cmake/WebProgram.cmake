# The browser build of merge-arena: merge-arena.js and .wasm, the packed data (the assets and
# the sprite atlas drawn at build time, MA_WEB_BAKED) and the page around them.
set(MA_WEB_BAKED "" CACHE PATH "Folder of the sprite atlas drawn at build time")
if(NOT MA_WEB_BAKED)
  message(FATAL_ERROR "MA_WEB_BAKED is not set: scripts/build-web draws the atlas and sets it")
endif()
set(MA_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Folder the page is built into")
set(MA_WEB_FONT /usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf)
target_compile_definitions(merge-arena PRIVATE MA_DEFAULT_ASSETS_DIR="/assets")
set_target_properties(merge-arena PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${MA_WEB_OUT})
set_target_properties(merge-arena PROPERTIES SUFFIX ".js")
# CMake's quoting mangles a '$' on the command line; emcc reads the list from a file.
set(funcs ${CMAKE_BINARY_DIR}/web-library-funcs.json)
file(WRITE ${funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]")
target_link_options(merge-arena PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXIT_RUNTIME=0 -sINVOKE_RUN=0
  -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,callMain,UTF8ToString,allocateUTF8,ccall]"
  "-sEXPORTED_FUNCTIONS=[_main,_ma_dump_ui,_ma_back_key,_ma_frame_summary]"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${funcs}
  "SHELL:--preload-file ${MA_ASSETS_DIR}@/assets"
  "SHELL:--preload-file ${MA_WEB_BAKED}@/baked"
  # The game's font, at the path the desktop finds it (Debian's fonts-league-spartan).
  "SHELL:--preload-file ${MA_WEB_FONT}@${MA_WEB_FONT}")
# The packed data is made at link time: link again when an asset changes.
file(GLOB_RECURSE packed CONFIGURE_DEPENDS ${MA_ASSETS_DIR}/* ${MA_WEB_BAKED}/*)
list(APPEND packed ${MA_WEB_FONT})
set_property(TARGET merge-arena APPEND PROPERTY LINK_DEPENDS ${packed})
set(page ${CMAKE_SOURCE_DIR}/src/platform/web/page)
file(GLOB page_files CONFIGURE_DEPENDS ${page}/*)
add_custom_command(TARGET merge-arena POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${page_files} ${MA_WEB_OUT}
  COMMENT "Copying the web page")

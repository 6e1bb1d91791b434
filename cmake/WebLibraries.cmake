# The libraries of the browser build, under the names the desktop build finds them by, so
# the module lists stay the same. SDL2, SQLite, libcrypto and Dear ImGui come from the web
# library cache that scripts/web/build-libs fills (MA_WEB_LIBS); the header-only libraries
# from Debian's -dev packages, copied into the build folder one library at a time, since all
# of /usr/include would mix the host's C library into the browser's.
if(DEFINED ENV{MA_WEB_LIBS})
  set(default_libs "$ENV{MA_WEB_LIBS}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(default_libs "$ENV{XDG_CACHE_HOME}/merge-arena/web-libs-1")
else()
  set(default_libs "$ENV{HOME}/.cache/merge-arena/web-libs-1")
endif()
set(MA_WEB_LIBS "${default_libs}" CACHE PATH "Web library cache (scripts/web/build-libs)")
if(NOT EXISTS "${MA_WEB_LIBS}/.complete")
  message(FATAL_ERROR "No web libraries in ${MA_WEB_LIBS}: run scripts/web/build-libs")
endif()

set(headers ${CMAKE_BINARY_DIR}/web-headers)
foreach(dir nlohmann glm CLI)
  if(NOT EXISTS ${headers}/${dir})
    file(COPY /usr/include/${dir} DESTINATION ${headers})
  endif()
endforeach()
foreach(file stb_truetype.h stb_image_write.h)
  if(NOT EXISTS ${headers}/${file})
    file(COPY /usr/include/stb/${file} DESTINATION ${headers})
  endif()
endforeach()

function(ma_web_target name)
  cmake_parse_arguments(A "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${A_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${A_LIBS}" INTERFACE_COMPILE_DEFINITIONS "${A_DEFINES}")
endfunction()

ma_web_target(PkgConfig::SDL2 INCLUDES ${MA_WEB_LIBS}/include/SDL2 LIBS ${MA_WEB_LIBS}/lib/libSDL2.a)
# GL comes from Emscripten's own headers and library.
ma_web_target(PkgConfig::EPOXY)
ma_web_target(PkgConfig::IMGUI INCLUDES ${MA_WEB_LIBS}/include/imgui
  LIBS ${MA_WEB_LIBS}/lib/libimgui.a DEFINES IMGUI_IMPL_OPENGL_ES3)
# Debian's stb library holds the implementations on the desktop; here ma_platform_web does.
ma_web_target(PkgConfig::STB INCLUDES ${headers} LIBS ma_platform_web)
# No HTTP client library: requests from the page answer with an error at once.
ma_web_target(PkgConfig::LIBCURL)
ma_web_target(PkgConfig::SQLITE3 INCLUDES ${MA_WEB_LIBS}/include LIBS ${MA_WEB_LIBS}/lib/libsqlite3.a)
ma_web_target(OpenSSL::Crypto INCLUDES ${MA_WEB_LIBS}/include LIBS ${MA_WEB_LIBS}/lib/libcrypto.a)
ma_web_target(nlohmann_json::nlohmann_json INCLUDES ${headers})
ma_web_target(glm::glm INCLUDES ${headers})
ma_web_target(CLI11::CLI11 INCLUDES ${headers})
ma_web_target(Threads::Threads)

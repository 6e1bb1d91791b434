#pragma once

// The GL entry points: libepoxy on the desktop, the GLES 3 headers of WebGL 2 in the browser.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

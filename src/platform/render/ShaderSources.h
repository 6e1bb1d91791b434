#pragma once

namespace platform::shader_sources {

// Bodies without the #version line, valid as GLSL 3.30 core and GLSL ES 3.00.
extern const char* const kToonVertex;
extern const char* const kToonFragment;
extern const char* const kOutlineVertex;
extern const char* const kOutlineFragment;
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

}  // namespace platform::shader_sources

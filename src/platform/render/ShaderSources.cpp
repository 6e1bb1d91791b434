/*
 * Holds the GLSL text of three vertex and fragment pairs: banded lighting for meshes, the outline
 * hull around them, and quads for shapes, pictures and text. Within a pair, the vertex outputs and
 * fragment inputs must keep the same names and types. Attribute locations and uniform names are a
 * contract with the code that fills the buffers and looks the uniforms up. The toon and outline
 * stages give the model matrix and normal columns the same locations, 3 to 9, so one instance
 * layout can serve both.
 */
#include "platform/render/ShaderSources.h"

namespace platform::shader_sources {

// The mat4 at location 3 takes four slots, 3 to 6, which is why the normal columns start at 7.
// Those columns come separately from i_model so that normals can stay right under uneven scaling.
// v_normal is not normalised here, since interpolation changes its length again; kToonFragment
// does it per pixel. There u_bands of 3 adds two half steps, near -0.05 and 0.5, for light levels
// 0, 0.5 and 1, while 2 leaves a single step near 0.05. The alpha of i_colourGlow is no opacity:
// it scales how much of the base colour is added on top of the lighting.
const char* const kToonVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in mat4 i_model;
layout(location = 7) in vec4 i_normal0;
layout(location = 8) in vec4 i_normal1;
layout(location = 9) in vec4 i_normal2;
layout(location = 10) in vec4 i_colourGlow;
uniform mat4 u_viewProjection;
out vec3 v_normal;
out vec3 v_worldPosition;
flat out vec4 v_colourGlow;
void main() {
    vec4 world = i_model * vec4(a_position, 1.0);
    v_worldPosition = world.xyz;
    v_normal = mat3(i_normal0.xyz, i_normal1.xyz, i_normal2.xyz) * a_normal;
    v_colourGlow = i_colourGlow;
    gl_Position = u_viewProjection * world;
}
)";

// Flat colour in 2 or 3 soft-edged light bands, plus a rim that lifts silhouettes.
const char* const kToonFragment = R"(
in vec3 v_normal;
in vec3 v_worldPosition;
flat in vec4 v_colourGlow;
uniform vec3 u_toLight;
uniform vec3 u_lightColour;
uniform vec3 u_ambient;
uniform vec3 u_rimColour;
uniform float u_rimStrength;
uniform float u_bands;
uniform vec3 u_cameraPosition;
layout(location = 0) out vec4 o_colour;

float Band(float x, float edge) {
    float w = fwidth(x) * 0.75 + 0.03;
    return smoothstep(edge - w, edge + w, x);
}

void main() {
    vec3 n = normalize(v_normal);
    vec3 toEye = normalize(u_cameraPosition - v_worldPosition);
    float ndl = dot(n, u_toLight);
    float lit = u_bands > 2.5 ? 0.5 * Band(ndl, -0.05) + 0.5 * Band(ndl, 0.5) : Band(ndl, 0.05);
    float facing = 1.0 - clamp(dot(n, toEye), 0.0, 1.0);
    float rim = smoothstep(0.55, 0.85, facing) * u_rimStrength * (0.4 + 0.6 * lit);
    vec3 base = v_colourGlow.rgb;
    vec3 colour = base * (u_ambient + u_lightColour * lit) + u_rimColour * rim;
    o_colour = vec4(colour + base * v_colourGlow.a, 1.0);
}
)";

// Inverted hull: the mesh pushed out along its outline normals by a width given in pixels,
// converted to world units at each vertex's depth; only its back faces are drawn.
const char* const kOutlineVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec3 a_outlineNormal;
layout(location = 3) in mat4 i_model;
layout(location = 7) in vec4 i_normal0;
layout(location = 8) in vec4 i_normal1;
layout(location = 9) in vec4 i_normal2;
layout(location = 11) in vec4 i_outlineColour;
layout(location = 12) in vec4 i_outlineWidth;
uniform mat4 u_viewProjection;
uniform float u_worldPerPixel;
flat out vec4 v_colour;
void main() {
    vec4 world = i_model * vec4(a_position, 1.0);
    float depth = max((u_viewProjection * world).w, 1e-4);
    vec3 n = mat3(i_normal0.xyz, i_normal1.xyz, i_normal2.xyz) * a_outlineNormal;
    float len = length(n);
    vec3 offset = len > 1e-6 ? n / len * length(a_outlineNormal) : vec3(0.0);
    world.xyz += offset * (i_outlineWidth.x * u_worldPerPixel * depth);
    v_colour = i_outlineColour;
    gl_Position = u_viewProjection * world;
}
)";

// The output is premultiplied, so blending must not multiply by alpha again: colour (1, 0.5, 0)
// with alpha 0.5 leaves as (0.5, 0.25, 0, 0.5).
const char* const kOutlineFragment = R"(
flat in vec4 v_colour;
layout(location = 0) out vec4 o_colour;
void main() {
    o_colour = vec4(v_colour.rgb * v_colour.a, v_colour.a);
}
)";

// Passes everything through, because kQuadFragment does the shaping per pixel. a_shape.xy is the
// offset from the quad's centre and zw its half size; a_params holds corner radius, mode, outline
// threshold and softness in that order. These are interpolated, not flat, so a_params and
// a_shape.zw must be equal at all vertices of a quad. For a half size of 10 by 5 and radius 2, the
// point (10, 0) gives q = (2, -3) and distance 0, hence coverage 0.5 right on the edge.
const char* const kQuadVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in vec4 a_shape;
layout(location = 4) in vec4 a_params;
layout(location = 5) in vec4 a_outline;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_colour;
out vec4 v_shape;
out vec4 v_params;
out vec4 v_outline;
void main() {
    v_uv = a_uv;
    v_colour = a_colour;
    v_shape = a_shape;
    v_params = a_params;
    v_outline = a_outline;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Output is premultiplied; modes: 0 solid rounded rect, 1 premultiplied texture, 2 distance
// field text with outline, 3 soft disc. The font has a unit of its own so text never splits a
// run of pictures.
const char* const kQuadFragment = R"(
in vec2 v_uv;
in vec4 v_colour;
in vec4 v_shape;
in vec4 v_params;
in vec4 v_outline;
uniform sampler2D u_texture;
uniform sampler2D u_font;
layout(location = 0) out vec4 o_colour;

float RoundedRectCoverage() {
    float radius = min(v_params.x, min(v_shape.z, v_shape.w));
    vec2 q = abs(v_shape.xy) - v_shape.zw + vec2(radius);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float aa = max(fwidth(d), 1e-5);
    return clamp(0.5 - d / aa, 0.0, 1.0);
}

void main() {
    int mode = int(v_params.y + 0.5);
    vec4 colour = vec4(v_colour.rgb * v_colour.a, v_colour.a);
    if (mode == 1) {
        o_colour = texture(u_texture, v_uv) * colour * RoundedRectCoverage();
    } else if (mode == 2) {
        float d = texture(u_font, v_uv).r;
        float w = max(fwidth(d) * 0.7, 1e-3);
        float fill = smoothstep(0.5 - w, 0.5 + w, d);
        float outer = smoothstep(v_params.z - w, v_params.z + w, d);
        vec4 outline = vec4(v_outline.rgb * v_outline.a, v_outline.a);
        o_colour = colour * fill + outline * max(outer - fill, 0.0);
    } else if (mode == 3) {
        float r = length(v_shape.xy / max(v_shape.zw, vec2(1e-6)));
        float soft = max(v_params.w, 1e-3);
        float aa = max(fwidth(r), 1e-4);
        float a = 1.0 - smoothstep(1.0 - soft - aa, 1.0, r);
        o_colour = colour * a;
    } else {
        o_colour = colour * RoundedRectCoverage();
    }
}
)";

}  // namespace platform::shader_sources

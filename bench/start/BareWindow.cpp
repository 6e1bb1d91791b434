// The yardstick of start-up and memory: a bare SDL2 window with a GL 3.3 core context, as the
// game asks for one, that clears and shows `--frames N` frames (1 by default) and exits;
// `--peak` prints its peak resident MB (VmHWM: a spawned process's rusage peak can start at
// its parent's). `--triangle` also draws one flat triangle a frame: the least any program
// that draws pays, which on a software renderer includes compiling that draw. Nothing of the
// game is linked in.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

GLuint Shader(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// One triangle from gl_VertexID, one colour: no buffers, no textures.
GLuint TriangleProgram() {
    const GLuint program = glCreateProgram();
    const GLuint vertex = Shader(GL_VERTEX_SHADER,
                                 "#version 330 core\n"
                                 "void main() {\n"
                                 "    vec2 p = vec2(gl_VertexID == 1 ? 0.8 : -0.8,\n"
                                 "                  gl_VertexID == 2 ? 0.8 : -0.8);\n"
                                 "    gl_Position = vec4(p, 0.0, 1.0);\n"
                                 "}\n");
    const GLuint fragment = Shader(GL_FRAGMENT_SHADER,
                                   "#version 330 core\n"
                                   "out vec4 colour;\n"
                                   "void main() { colour = vec4(1.0, 0.8, 0.2, 1.0); }\n");
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    // As the game does: the compiler's state goes once the program is linked.
    if (epoxy_has_gl_extension("GL_ARB_ES2_compatibility")) {
        glReleaseShaderCompiler();
    }
    return program;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 1;
    bool peak = false;
    bool triangle = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--peak") == 0) {
            peak = true;
        } else if (std::strcmp(argv[i], "--triangle") == 0) {
            triangle = true;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    GLuint program = 0;
    GLuint vertexArray = 0;
    if (triangle) {
        program = TriangleProgram();
        glGenVertexArrays(1, &vertexArray);
    }
    for (int i = 0; i < frames; ++i) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        glClearColor(0.2f, 0.4f, 0.8f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (triangle) {
            glUseProgram(program);
            glBindVertexArray(vertexArray);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        SDL_GL_SwapWindow(window);
    }
    if (peak) {
        if (FILE* status = std::fopen("/proc/self/status", "r")) {
            char line[256];
            double kb = 0.0;
            while (std::fgets(line, sizeof line, status) != nullptr) {
                if (std::sscanf(line, "VmHWM: %lf kB", &kb) == 1) {
                    std::printf("%f\n", kb / 1024.0);
                    break;
                }
            }
            std::fclose(status);
        }
    }
    if (triangle) {
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteProgram(program);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// The floors of the game's window: a bare SDL2 program that opens a window with the same OpenGL
// ES 3 context the game asks for and draws a grid of TRIANGLES triangles, lit per vertex, in one
// call straight into the window's framebuffer, FRAMES times, waiting for the driver to finish and
// swapping after each (no vsync).
// With FRAMES 1 it is the bare windowed first frame; with more it prints the frames' work:
//   bare_window WIDTH HEIGHT FRAMES TRIANGLES
//   -> "bare window: N frames, work median X ms"
#include <SDL.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/GridFloor.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bare_window WIDTH HEIGHT FRAMES TRIANGLES\n");
        return 2;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]), frames = std::max(1, std::atoi(argv[3]));
    const int triangles = std::max(1, std::atoi(argv[4]));
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    std::string error;
    {
        rr::bench::GridFloor grid;
        if (!grid.init(error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        grid.setTriangles(triangles, width, height);
        std::vector<double> work;
        for (int i = 0; i < frames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            grid.draw();
            glFinish();  // the game's window run waits too (RAMPART_FINISH_FRAMES)
            SDL_GL_SwapWindow(window);
            work.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        if (frames > 1) {
            std::sort(work.begin(), work.end());
            std::printf("bare window: %d frames, work median %.2f ms\n", frames, work[work.size() / 2] * 1e3);
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

#pragma once

#include <string>
#include <string_view>

namespace platform {

// How the picture reaches the screen.
enum class PresentationPath {
    // SDL's GPU renderer, presenting with vsync.
    Accelerated,
    // SDL's software renderer into the window's own framebuffer (X11 shared memory), no GL at all.
    Software,
    // SDL_RENDER_DRIVER names the renderer: SDL makes it as the user asked.
    AsNamed,
};

// What SDL and the display server report, gathered before a renderer is made and, on the
// accelerated path, again once it is (its GL_RENDERER string).
struct PresentationFacts {
    std::string_view videoDriver;     // SDL's video driver in use: "x11", "wayland", ...
    bool rendererNamed = false;       // SDL_RENDER_DRIVER (the variable or the hint) is set
    bool gpuRendererBuiltIn = false;  // SDL has a render driver other than "software"
    // X11 only: the server offers no direct rendering (neither DRI3, DRI2 nor NVIDIA's GLX), so
    // OpenGL there could only rasterise in software. Known without loading any GL library.
    bool noDirectRendering = false;
    std::string_view glRenderer;  // the accelerated renderer's GL_RENDERER; empty before one exists
};

struct PresentationChoice {
    PresentationPath path = PresentationPath::Accelerated;
    const char* reason = "";
};

// The whole decision, from the facts alone.
PresentationChoice choosePresentation(const PresentationFacts& facts);

// Mesa's llvmpipe, softpipe and swrast name themselves in GL_RENDERER.
bool isSoftwareRasteriser(std::string_view glRenderer);

// The one line that names the path in use, for SHAKESTACK_VIDEO_INFO.
std::string describePresentation(const PresentationChoice& choice, std::string_view sdlRenderer, bool vsync,
                                 std::string_view glRenderer);

}  // namespace platform

/*
 * Picks how frames reach the screen from gathered facts and writes the one-line report of that
 * choice. choosePresentation tests the facts in a fixed order and returns at the first match, so
 * an earlier rule overrides every later one. isSoftwareRasteriser serves its GL_RENDERER step, and
 * describePresentation turns the chosen path, SDL renderer, vsync and GL name into text.
 */
#include "platform/sdl/presentation_path.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace platform {

namespace {

bool containsIgnoringCase(std::string_view text, std::string_view word) {
    // tolower needs a value representable as unsigned char, so each char is cast first to keep
    // bytes above 127 defined.
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

}  // namespace

bool isSoftwareRasteriser(std::string_view glRenderer) {
    // Mesa's classic swrast calls itself "Software Rasterizer".
    for (const std::string_view name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (containsIgnoringCase(glRenderer, name)) return true;
    return false;
}

PresentationChoice choosePresentation(const PresentationFacts& facts) {
    using P = PresentationPath;
    if (facts.rendererNamed) return {P::AsNamed, "SDL_RENDER_DRIVER names the renderer"};
    if (!facts.gpuRendererBuiltIn) return {P::Software, "SDL offers only its software renderer"};
    // Elsewhere SDL's software renderer would reach the screen through a GL texture anyway.
    if (facts.videoDriver != "x11") return {P::Accelerated, "only X11 gives a framebuffer without GL"};
    if (facts.noDirectRendering)
        return {P::Software, "the X server offers no direct rendering, so OpenGL would rasterise in software"};
    // Before the accelerated renderer exists GL_RENDERER is empty, so direct rendering alone
    // decides; once it is known, a name such as "llvmpipe" turns the path to Software.
    if (facts.glRenderer.empty()) return {P::Accelerated, "the X server offers direct rendering"};
    if (isSoftwareRasteriser(facts.glRenderer)) return {P::Software, "OpenGL is a software rasteriser"};
    return {P::Accelerated, "OpenGL renders on the GPU"};
}

std::string describePresentation(const PresentationChoice& choice, std::string_view sdlRenderer, bool vsync,
                                 std::string_view glRenderer) {
    std::string line = "super-shake-stack: presenting through ";
    switch (choice.path) {
    case PresentationPath::Accelerated: line += "the accelerated renderer"; break;
    case PresentationPath::Software: line += "the software renderer without GL"; break;
    case PresentationPath::AsNamed: line += "the renderer SDL_RENDER_DRIVER names"; break;
    }
    line += " (SDL \"";
    line += sdlRenderer;
    line += '"';
    if (vsync) line += ", vsync";
    if (!glRenderer.empty()) {
        // On the Software path the GL name is the one turned down, hence "instead of GL" rather
        // than plain "GL".
        line += choice.path == PresentationPath::Software ? ", instead of GL \"" : ", GL \"";
        line += glRenderer;
        line += '"';
    }
    line += "): ";
    line += choice.reason;
    return line;
}

}  // namespace platform

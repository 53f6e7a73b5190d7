/*
 * These tests check how the SDL backend picks its presentation path. choosePresentation turns
 * PresentationFacts into AsNamed, Software or Accelerated, with a reason. isSoftwareRasteriser
 * recognises software GL renderers by name. describePresentation writes the one-line report of the
 * choice. The cases show the order in which the facts count: a named renderer wins, then a missing
 * GPU renderer or missing direct rendering means software, and then the GL renderer's name
 * decides, except on Wayland.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/presentation_path.h"

using platform::PresentationFacts;
using platform::PresentationPath;

namespace {

// Renderer strings in the form GL reports them; the second mentions LLVM yet is a GPU driver.
constexpr const char* kLlvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
constexpr const char* kRadeon = "AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)";

// One table row: a description, the facts given, and the path expected.
struct Case {
    const char* what;
    PresentationFacts facts;
    PresentationPath path;
};

// An empty gl stands for GL not made yet, and named marks a renderer the player chose.
PresentationFacts facts(const char* driver, bool gpuBuiltIn, bool noDirectRendering, const char* gl = "",
                        bool named = false) {
    PresentationFacts f;
    f.videoDriver = driver;
    f.gpuRendererBuiltIn = gpuBuiltIn;
    f.noDirectRendering = noDirectRendering;
    f.glRenderer = gl;
    f.rendererNamed = named;
    return f;
}

TEST(PresentationPath, FollowsWhatSdlAndTheServerReport) {
    using P = PresentationPath;
    // Row by row: rendererNamed wins over everything, no GPU renderer built in or no direct
    // rendering means software, and a software rasteriser under x11 means software but under
    // Wayland stays accelerated.
    const Case cases[] = {
        {"SDL_RENDER_DRIVER set, whatever else", facts("x11", true, true, "", true), P::AsNamed},
        {"SDL_RENDER_DRIVER set over llvmpipe", facts("x11", true, false, kLlvmpipe, true), P::AsNamed},
        {"SDL built with its software renderer only", facts("x11", false, false), P::Software},
        {"only the software renderer, on Wayland", facts("wayland", false, false), P::Software},
        {"Xvfb, a VNC or remote X server: no DRI", facts("x11", true, true), P::Software},
        {"X server with DRI, GL not made yet", facts("x11", true, false), P::Accelerated},
        {"DRI but GL on llvmpipe (a VM's plain framebuffer)", facts("x11", true, false, kLlvmpipe), P::Software},
        {"softpipe", facts("x11", true, false, "softpipe"), P::Software},
        {"classic swrast", facts("x11", true, false, "Software Rasterizer"), P::Software},
        {"a GPU driver built on LLVM is no llvmpipe", facts("x11", true, false, kRadeon), P::Accelerated},
        {"Intel", facts("x11", true, false, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"), P::Accelerated},
        {"NVIDIA's own driver", facts("x11", true, false, "NVIDIA GeForce GTX 1050/PCIe/SSE2"), P::Accelerated},
        {"a VM with 3D (virgl)", facts("x11", true, false, "virgl (Mesa)"), P::Accelerated},
        // SDL's software renderer would reach the screen through a GL texture there anyway.
        {"Wayland over llvmpipe", facts("wayland", true, false, kLlvmpipe), P::Accelerated},
        {"the console (KMS/DRM)", facts("KMSDRM", true, false), P::Accelerated},
    };
    for (const Case& c : cases) {
        const platform::PresentationChoice choice = platform::choosePresentation(c.facts);
        EXPECT_EQ(choice.path, c.path) << c.what;
        // Every choice must carry a non-empty reason for the report.
        EXPECT_NE(std::string(choice.reason), "") << c.what;
    }
}

TEST(PresentationPath, SoftwareRasterisersAreKnownWhateverTheirCase) {
    // Matching ignores case and finds the name inside a longer string.
    for (const char* name : {"llvmpipe", "LLVMPIPE (LLVM 11)", "Gallium 0.4 on softpipe", "Mesa swrast", kLlvmpipe})
        EXPECT_TRUE(platform::isSoftwareRasteriser(name)) << name;
    // "llvm" and "pipe" alone do not match.
    for (const char* name : {"", "llvm", kRadeon, "Mesa DRI Intel(R) HD Graphics", "pipe"})
        EXPECT_FALSE(platform::isSoftwareRasteriser(name)) << name;
}

TEST(PresentationPath, TheReportIsOneLineNamingPathRendererAndReason) {
    const platform::PresentationChoice software = platform::choosePresentation(facts("x11", true, true));
    // The arguments are the choice, the renderer used, whether vsync is on, and the GL renderer
    // name.
    const std::string line = platform::describePresentation(software, "software", false, "");
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_NE(line.find("software renderer without GL"), std::string::npos) << line;
    EXPECT_NE(line.find("\"software\""), std::string::npos) << line;
    EXPECT_NE(line.find(software.reason), std::string::npos) << line;
    // With vsync off, the line does not mention vsync at all.
    EXPECT_EQ(line.find("vsync"), std::string::npos) << line;

    // Found only once GL was made: the line names what was given up.
    const platform::PresentationChoice fallback = platform::choosePresentation(facts("x11", true, false, kLlvmpipe));
    const std::string fallbackLine = platform::describePresentation(fallback, "software", false, kLlvmpipe);
    // When a GL renderer was found and given up, the line quotes it after "instead of GL".
    EXPECT_NE(fallbackLine.find(std::string("instead of GL \"") + kLlvmpipe), std::string::npos) << fallbackLine;

    const platform::PresentationChoice gpu =
        platform::choosePresentation(facts("x11", true, false, "NVIDIA GeForce GTX 1050/PCIe/SSE2"));
    const std::string gpuLine =
        platform::describePresentation(gpu, "opengl", true, "NVIDIA GeForce GTX 1050/PCIe/SSE2");
    // On a GPU with vsync on, the line says accelerated, mentions vsync and names the GL renderer.
    EXPECT_NE(gpuLine.find("accelerated"), std::string::npos) << gpuLine;
    EXPECT_NE(gpuLine.find("vsync"), std::string::npos) << gpuLine;
    EXPECT_NE(gpuLine.find("GTX 1050"), std::string::npos) << gpuLine;
}

}  // namespace

// The start-up streams inside a whole run of the shell on the headless platform.
#include <gtest/gtest.h>

#include "app/shell_fixture.h"
#include "gfx/resource_stream.h"
#include "gfx/sprite.h"

using app::Engine;
using app::shell;
using gfx::Sprite;
using gfx::sharedResourceStream;

namespace {

class ResourceStartupTest : public ShellTest {};

TEST_F(ResourceStartupTest, AMissingDataFileEndsTheProgramWithItsName) {
    useApplication();
    platform.closeWhenScriptEnds = false;
    bool sharedDuringRun = false;
    eachFrame = [&](Engine&) {
        // Written on every frame, so after run it holds what the last frame saw.
        sharedDuringRun = sharedResourceStream() != nullptr && sharedResourceStream()->fromResource();
        // On the second frame a missing picture is loaded; its report ends the run, which is why
        // frames stays at 2 although the script asks for 5 frames.
        if (frames == 2) {
            const Sprite missing("resources\\gfx\\nosuchpicture.jpg", true);
            EXPECT_TRUE(missing.empty());
        }
    };
    platform.script().frames(5);
    run();
    EXPECT_TRUE(sharedDuringRun);
    EXPECT_EQ(frames, 2);
    // The same report sets the shell's fatal flag and shows exactly one message box with the
    // ERR_ID 2 text.
    EXPECT_TRUE(shell.fatalError);
    ASSERT_EQ(platform.messageBoxes().size(), 1u);
    EXPECT_EQ(platform.messageBoxes()[0].caption, "ERROR");
    EXPECT_EQ(platform.messageBoxes()[0].text, "ERR_ID: 2\nFile resources\\gfx\\nosuchpicture.jpg not found.");
    // Shutdown destroyed the streams.
    EXPECT_EQ(sharedResourceStream(), nullptr);
}

}  // namespace

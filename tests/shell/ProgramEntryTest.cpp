/*
 * Checks how the program's start settings are derived: the environment for the video library and
 * the web engine, and whether the engine may use the GPU. The functions take their inputs as
 * arguments and return the variables to set, so the cases need neither root rights nor a changed
 * environment.
 */
#include "core/WebEngineSettings.h"
#include "shell/ProgramEntry.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramEntryTest, VideoLibraryLiesBesideTheProgram)
{
    EXPECT_EQ(videoLibraryEnvironment(QStringLiteral("/opt/orvix/bin")),
              (QList<EnvironmentSetting>{{"VLC_PATH", "/opt/orvix/bin/x86vlc"},
                                         {"VLC_PLUGIN_PATH", "/opt/orvix/bin/x86vlc/plugins"}}));
}

TEST(ProgramEntryTest, WebEngineEnvironment)
{
    const QByteArray ours = "--disable-gpu --disable-component-update";
    // Each case names only the fields that matter and leaves the rest at their defaults. A
    // variable appears in the result only when there is something to set, so an empty list means
    // the user's environment stays as it is. Spaces around the user's flags are trimmed before
    // they are joined to ours with a single space.
    const struct
    {
        const char *name;
        WebEngineStart start;
        QList<EnvironmentSetting> expected;
    } cases[] = {
        {"a user", {.chromiumFlags = ours}, {{"QTWEBENGINE_CHROMIUM_FLAGS", ours}}},
        {"the user's flags follow ours",
         {.chromiumFlags = ours, .existingChromiumFlags = " --lang=de "},
         {{"QTWEBENGINE_CHROMIUM_FLAGS", ours + " --lang=de"}}},
        {"root cannot sandbox",
         {.chromiumFlags = ours, .runningAsRoot = true},
         {{"QTWEBENGINE_CHROMIUM_FLAGS", ours}, {"QTWEBENGINE_DISABLE_SANDBOX", "1"}}},
        {"root with the user's own sandbox setting",
         {.sandboxSetting = true, .runningAsRoot = true},
         {}},
        {"our helper program",
         {.helperProgram = "/opt/orvix/bin/webhelper"},
         {{"QTWEBENGINEPROCESS_PATH", "/opt/orvix/bin/webhelper"}}},
        {"the user's helper setting stays",
         {.helperProgram = "/opt/orvix/bin/webhelper", .helperSetting = true},
         {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(webEngineEnvironment(c.start), c.expected) << c.name;
}

// Only an engine that may use the GPU needs the shared OpenGL contexts (and their cost at start).
TEST(ProgramEntryTest, SharedContextsOnlyForTheGpu)
{
    // The flag must match as a whole word: "--disable-gpu-compositing" begins with the same
    // letters but still leaves the GPU in use. Its position and doubled spaces do not matter.
    const struct
    {
        const char *flags;
        bool gpu;
    } cases[] = {
        {"--disable-gpu --disable-background-networking", false},
        {"--lang=de  --disable-gpu", false},
        {"", true},
        {"--disable-gpu-compositing", true},
        {"--disable-background-networking", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(webEngineMayUseGpu(c.flags), c.gpu) << c.flags;
    // Both parts are trimmed, and the joining space is left out when the first part is empty.
    EXPECT_EQ(webEngineChromiumFlags(" --a ", "--b"), "--a --b");
    EXPECT_EQ(webEngineChromiumFlags("", " --b"), "--b");
}

} // namespace

#include <gtest/gtest.h>

#include "sound/deferred_wav_player.h"
#include "tests/support/temp_dir.h"

using namespace quillow;

namespace {

TEST(DeferredWavPlayer, WithoutItsModuleNothingStartsAndNothingBreaks)
{
    quillow::testing::TempDir folder;
    const auto wav = folder.write("tone.wav", "RIFF");
    // A file that is not a library at the module's place counts as missing.
    const auto notALibrary = folder.write("quillow-audio.so", "not a library");
    for (const std::filesystem::path& module : {folder / "missing.so", notALibrary}) {
        DeferredWavPlayer player(module);
        player.stopCurrent();
        player.preload(wav);
        EXPECT_FALSE(player.start(wav)) << module;
        EXPECT_FALSE(player.start(wav)) << module;
        EXPECT_FALSE(player.isLoaded()) << module;
    }
}

}  // namespace

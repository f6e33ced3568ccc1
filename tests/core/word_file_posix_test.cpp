/*
 * Checks that the probe answers false for a well-formed word file that the user may not read.
 */
#include <gtest/gtest.h>

#include "core/word_file.h"
#include "tests/support/recording_notices.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"
#include "tests/core/word_file_test_fixture.h"
#include "tests/support/word_file_fixture.h"

using namespace quillow;
using namespace quillow::testing;

namespace {

// Permissions that keep this user out: POSIX only.
TEST_F(WordFileTest, ProbeOfAnUnreadableFileSaysFalse)
{
    writeFood({{1, "PEAR"}});
    // The owner too loses access, but root would still get past these bits, hence the unprivileged
    // run.
    std::filesystem::permissions(dir / "food.dat", std::filesystem::perms::none);
    runAsUnprivilegedUser({dir.path()}, [&] { EXPECT_FALSE(probe()); });
}

}  // namespace

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstring>

#include "tests/sound/player_driver.h"

// The sound tests start servers and players as child processes; the
// program itself is also the player those tests start.
int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], quillow::testing::kPlayerDriverFlag) == 0)
        return quillow::testing::playerDriverMain(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

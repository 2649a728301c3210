// Test entry point of the window suites: a headless QApplication, private
// XDG directories and DejaVu fonts, so no test touches the user's files or
// waits on a window.
#include "test_environment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const quillon::test::TestEnvironment environment;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

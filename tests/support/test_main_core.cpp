// Test entry point of the core suites: a headless QGuiApplication (no
// widgets at all), private XDG directories and DejaVu fonts, so no test
// touches the user's files.
#include "test_environment.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const quillon::test::TestEnvironment environment;
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

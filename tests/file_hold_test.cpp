// Holds on files: a mark that a program is using a file, seen by other
// programs on the same folder, and gone with the program that made it.
#include "platform/qt_file_system.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace quillon {
namespace {

// A program that ends without letting go of a hold, as after a crash,
// holds nothing: its preference file name is free again.
TEST(FileHoldTest, AHoldEndsWithItsProgram)
{
    QTemporaryDir directory;
    const QString file = directory.filePath(QStringLiteral("BK0.PRF"));
    QtFileSystem files;
    {
        const std::unique_ptr<FileSystem::Hold> held = files.hold(file);
        ASSERT_TRUE(held);
        EXPECT_TRUE(files.isHeld(file));
        EXPECT_FALSE(files.hold(file));
    }
    EXPECT_FALSE(files.isHeld(file));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QtFileSystem own;
        const std::unique_ptr<FileSystem::Hold> held = own.hold(file);
        std::fflush(nullptr);
        _exit(held ? 0 : 1); // leaves without dropping it
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(QFileInfo::exists(directory.filePath(QStringLiteral(".BK0.PRF.held"))));
    EXPECT_FALSE(files.isHeld(file));
    EXPECT_TRUE(files.hold(file));
}

} // namespace
} // namespace quillon

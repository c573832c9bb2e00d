/*
 * Checks that files are replaced, copied and moved so that the old content stays until the new one
 * is complete. The tests work on real files in temporary folders, which are deleted with their
 * QTemporaryDir objects. Slurp and Spit read and write whole files as bytes, and FilesIn counts
 * what is left in a folder.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/files/ReplaceFile.h"

namespace {

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Counts every entry, so a temporary file left beside the target raises the result from 1 to 2.
size_t FilesIn(const std::string& folder)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(ReplaceFile, ReplacesOnlyOnCommitAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string path = folder + "/take.wav";
    Spit(path, "old take");
    {
        // The inner block ends the object's life without a commit; its destructor must then remove
        // what was written and leave the target alone.
        platform::ReplaceFile file(path);
        ASSERT_TRUE(file.Write("new", 3));
        EXPECT_EQ(Slurp(path), "old take");
    }  // abandoned without a commit
    EXPECT_EQ(Slurp(path), "old take");
    EXPECT_EQ(FilesIn(folder), 1u);

    std::string error;
    ASSERT_TRUE(platform::ReplaceFileContents(path, "new take", 8, &error)) << error;
    EXPECT_EQ(Slurp(path), "new take");
    EXPECT_EQ(FilesIn(folder), 1u);
}

TEST(ReplaceFile, FailureInMissingFolderNamesTheFile)
{
    std::string error;
    EXPECT_FALSE(platform::ReplaceFileContents("/nonexistent-folder/x.snv", "x", 1, &error));
    EXPECT_NE(error.find("/nonexistent-folder"), std::string::npos);
}

TEST(ReplaceFile, CopyOntoItselfChangesNothingAndCopyReplacesOtherwise)
{
    QTemporaryDir dir;
    const std::string a = dir.path().toStdString() + "/a.wav", b = dir.path().toStdString() + "/b.wav";
    Spit(a, "take A");
    Spit(b, "take B");
    std::string error;
    // Source and target are the same file here. Opening the target for writing first would empty
    // the source before it was read.
    EXPECT_TRUE(platform::CopyFileReplacing(a, a, &error));
    EXPECT_EQ(Slurp(a), "take A");
    EXPECT_TRUE(platform::CopyFileReplacing(a, b, &error)) << error;
    EXPECT_EQ(Slurp(b), "take A");
    // A missing source must be noticed before the target is touched.
    EXPECT_FALSE(platform::CopyFileReplacing(dir.path().toStdString() + "/missing.wav", b, &error));
    EXPECT_EQ(Slurp(b), "take A");
}

TEST(ReplaceFile, MoveWorksAcrossFileSystems)
{
    // /dev/shm is a tmpfs on Linux; the temporary folder usually lies on another file system.
    QTemporaryDir here;
    // A plain rename fails between two file systems, so the move has to copy the bytes and then
    // delete the source.
    QTemporaryDir there(QStringLiteral("/dev/shm/sonveld-XXXXXX"));
    ASSERT_TRUE(there.isValid());
    const std::string from = here.path().toStdString() + "/tmp00.wav", to = there.path().toStdString() + "/mix.wav";
    Spit(from, "mix");
    std::string error;
    ASSERT_TRUE(platform::MoveFileReplacing(from, to, &error)) << error;
    EXPECT_EQ(Slurp(to), "mix");
    EXPECT_FALSE(std::filesystem::exists(from));
}

}  // namespace

namespace {

TEST(ReplaceFile, ReadOnlyFileIsNotReplaced)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/kept.snv";
    Spit(path, "kept");
    // The folder stays writable, and a rename over the file asks only for that right. The refusal
    // must therefore come from the file's own permissions, which do not bind root.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    std::string error;
    EXPECT_FALSE(platform::ReplaceFileContents(path, "new", 3, &error));
    EXPECT_EQ(Slurp(path), "kept");
}

}  // namespace

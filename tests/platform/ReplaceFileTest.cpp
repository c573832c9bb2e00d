/*
 * Runs the platform file helpers on real files: error texts, opening a regular file, and replacing
 * one by writing, copying or moving. The tests that touch the disk build their files in temporary
 * folders, call a helper, then read the target back; several also count the folder's entries, so a
 * temporary file left behind shows as one too many. After a refused call the old bytes must still
 * be there.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/FileErrors.h"
#include "platform/files/RegularFile.h"
#include "platform/files/ReplaceFile.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened comes back as an empty string, like an empty file. The tests
// compare with non-empty texts, so a missing file fails them too.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

size_t FilesIn(const std::string& folder)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}

// Works on UTF-8 byte by byte: the bytes of a Japanese character are all 0x80 or above, so none is
// taken for an ASCII letter. Digits pass, as the error number needs.
bool HasLatinLetter(const std::string& text)
{
    for (char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return true;
    return false;
}

TEST(FileErrors, EveryReasonIsJapaneseAndAnUnknownOneGivesItsNumber)
{
    // Takes in the errno values of Linux, which end at 133, and also 0 and -1, which are no errno
    // values but must give a text too.
    for (int error = -1; error < 140; ++error) {
        const std::string reason = platform::FileErrorReason(error);
        EXPECT_FALSE(reason.empty()) << error;
        EXPECT_FALSE(HasLatinLetter(reason)) << error << ": " << reason;
    }
    const struct {
        int error;
        const char* words;
    } cases[] = {
        {EACCES, "アクセスが許可されていません"}, {EPERM, "アクセスが許可されていません"},
        {EROFS, "読み取り専用のファイルシステム"},  {ENOSPC, "空き容量が足りません"},
        {ENOENT, "ファイルまたはフォルダがありません"}, {ENAMETOOLONG, "ファイル名が長すぎます"},
        {EISDIR, "フォルダです"},                    {platform::kNotRegularFile, "通常のファイルではありません"},
        {EIO, "エラー番号 5"},                        {ETXTBSY, "エラー番号 26"},
    };
    for (const auto& c : cases)
        EXPECT_NE(platform::FileErrorReason(c.error).find(c.words), std::string::npos) << c.error;
    EXPECT_EQ(platform::FileErrorText("/rec/song.snv", ENOSPC),
              "/rec/song.snv\r\n" + platform::FileErrorReason(ENOSPC));
}

TEST(ReplaceFile, ReplacesOnlyOnCommitAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string path = folder + "/take.wav";
    Spit(path, "old take");
    {
        // Written bytes must stay out of the target until a commit. The destructor at the closing
        // brace has to drop them and remove whatever file held them.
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

TEST(ReplaceFile, FailureInMissingFolderGivesThePathAndAJapaneseReason)
{
    std::string error;
    EXPECT_FALSE(platform::ReplaceFileContents("/nonexistent-folder/x.snv", "x", 1, &error));
    // The message must carry the path the caller gave, not the name of a temporary file.
    EXPECT_EQ(error, platform::FileErrorText("/nonexistent-folder/x.snv", ENOENT));
}

TEST(ReplaceFile, CopyOntoItselfChangesNothingAndCopyReplacesOtherwise)
{
    QTemporaryDir dir;
    const std::string a = dir.path().toStdString() + "/a.wav", b = dir.path().toStdString() + "/b.wav";
    Spit(a, "take A");
    Spit(b, "take B");
    std::string error;
    // Emptying the target before noticing that it is also the source would lose the take, so the
    // same path must count as done and give true.
    EXPECT_TRUE(platform::CopyFileReplacing(a, a, &error));
    EXPECT_EQ(Slurp(a), "take A");
    EXPECT_TRUE(platform::CopyFileReplacing(a, b, &error)) << error;
    EXPECT_EQ(Slurp(b), "take A");
    const std::string missing = dir.path().toStdString() + "/missing.wav";
    EXPECT_FALSE(platform::CopyFileReplacing(missing, b, &error));
    EXPECT_EQ(error, platform::FileErrorText(missing, ENOENT));
    EXPECT_EQ(Slurp(b), "take A");
}

TEST(ReplaceFile, MoveWorksAcrossFileSystems)
{
    // /dev/shm is a tmpfs on Linux; the temporary folder usually lies on another file system.
    QTemporaryDir here;
    // rename() fails with EXDEV between file systems, so such a move has to copy the bytes and
    // then remove the source, which the last check looks for.
    QTemporaryDir there(QStringLiteral("/dev/shm/sonveld-XXXXXX"));
    ASSERT_TRUE(there.isValid());
    const std::string from = here.path().toStdString() + "/tmp00.wav", to = there.path().toStdString() + "/mix.wav";
    Spit(from, "mix");
    std::string error;
    ASSERT_TRUE(platform::MoveFileReplacing(from, to, &error)) << error;
    EXPECT_EQ(Slurp(to), "mix");
    EXPECT_FALSE(fs::exists(from));
}

// Read-only is the file's mode, so root (as CI runs) is refused like anyone else.
TEST(ReplaceFile, ReadOnlyFileIsNotReplaced)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/kept.snv", mix = dir.path().toStdString() + "/tmp00.wav";
    Spit(path, "kept");
    Spit(mix, "mix");
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::string error;
    // A rename over the file needs write permission on the folder alone and would go through here,
    // so the target's own mode has to be looked at before it is replaced.
    EXPECT_FALSE(platform::ReplaceFileContents(path, "new", 3, &error));
    EXPECT_EQ(error, platform::FileErrorText(path, EACCES));
    EXPECT_FALSE(platform::MoveFileReplacing(mix, path, &error));
    EXPECT_FALSE(platform::CopyFileReplacing(mix, path, &error));
    EXPECT_EQ(Slurp(path), "kept");
    EXPECT_EQ(Slurp(mix), "mix");
    EXPECT_EQ(FilesIn(dir.path().toStdString()), 2u);

    // Writable again, it is replaced.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(platform::ReplaceFileContents(path, "new", 3, &error)) << error;
    EXPECT_EQ(Slurp(path), "new");
}

// A folder, a device and a pipe: opened for reading, copied from, or standing where a file is written.
TEST(ReplaceFile, WhatIsNotARegularFileIsRefusedWithoutWaiting)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string fifo = folder + "/pipe.wav", sub = folder + "/sub.wav", take = folder + "/take.wav";
    // Opening a pipe for reading normally blocks until a writer comes. None does here, so a plain
    // blocking open would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directory(sub);
    Spit(take, "take");
    const struct {
        std::string path;
        int error;
        bool writable;  // may stand as a target in the test
    } cases[] = {
        {sub, EISDIR, true},
        {"/dev/zero", platform::kNotRegularFile, false},
        {fifo, platform::kNotRegularFile, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        int error = 0;
        EXPECT_EQ(platform::OpenRegularFile(c.path, &error), -1);
        EXPECT_EQ(error, c.error);
        std::string message;
        EXPECT_FALSE(platform::CopyFileReplacing(c.path, take, &message));
        EXPECT_EQ(message, platform::FileErrorText(c.path, c.error));
        EXPECT_EQ(Slurp(take), "take");
        // The device belongs to the machine and serves as a source only. The pipe and the folder
        // lie in the test's own folder and can be risked as targets.
        if (!c.writable)
            continue;
        EXPECT_FALSE(platform::ReplaceFileContents(c.path, "new", 3, &message));
        EXPECT_EQ(message, platform::FileErrorText(c.path, c.error));
        EXPECT_FALSE(platform::MoveFileReplacing(take, c.path, &message));
        EXPECT_EQ(Slurp(take), "take");
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(sub));
    EXPECT_EQ(FilesIn(folder), 3u);

    int error = 0;
    // The caller owns the descriptor and closes it. The buffer of 8 is larger than the 4 bytes of
    // "take", so extra bytes would show in the count.
    const int fd = platform::OpenRegularFile(take, &error);
    ASSERT_GE(fd, 0);
    char bytes[8];
    EXPECT_EQ(read(fd, bytes, sizeof bytes), 4);
    close(fd);
}

// A track in another folder (on another file system) reached through a link: each way of writing
// replaces the file the link leads to, in that file's folder, and the link stays.
TEST(ReplaceFile, WritesThroughSymbolicLinksKeepTheLinks)
{
    QTemporaryDir record;
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/sonveld-XXXXXX"));
    ASSERT_TRUE(elsewhere.isValid());
    const std::string here = record.path().toStdString(), there = elsewhere.path().toStdString();
    const std::string track = there + "/take0.wav";
    const std::string source = here + "/source.wav";
    Spit(source, "imported");
    fs::create_directory(here + "/sub");

    // A relative link is resolved from the folder it lies in, not from the working directory. In
    // the chain, take0.wav leads to sub/inner.wav and that one to the track.
    const struct {
        const char* name;
        std::string link;  // what the link holds
        std::string via;   // a second link in the way, when not empty
    } cases[] = {
        {"absolute", track, ""},
        {"relative", fs::relative(track, here).string(), ""},
        {"chain", "sub/inner.wav", track},
    };
    using Write = bool (*)(const std::string& path, std::string* error, const std::string& source);
    const struct {
        const char* name;
        Write write;
        const char* expected;
    } writes[] = {
        {"replace", [](const std::string& p, std::string* e, const std::string&) {
             return platform::ReplaceFileContents(p, "written", 7, e);
         }, "written"},
        {"copy", [](const std::string& p, std::string* e, const std::string& s) {
             return platform::CopyFileReplacing(s, p, e);
         }, "imported"},
        {"move", [](const std::string& p, std::string* e, const std::string& s) {
             const std::string temp = s + ".tmp";
             // The move uses up its source, so it gets a copy, and source.wav stays for the later
             // rounds. copy_file throws when its target exists, so a copy left behind would break
             // the next move.
             std::filesystem::copy_file(s, temp);
             return platform::MoveFileReplacing(temp, p, e);
         }, "imported"},
    };
    for (const auto& c : cases) {
        for (const auto& w : writes) {
            SCOPED_TRACE(std::string(c.name) + " " + w.name);
            // Without this reset the move would pass on the "imported" that the copy before it
            // left in the track.
            Spit(track, "old");
            const std::string link = here + "/take0.wav";
            fs::remove(link);
            fs::remove(here + "/sub/inner.wav");
            fs::create_symlink(c.link, link);
            if (!c.via.empty())
                fs::create_symlink(c.via, here + "/sub/inner.wav");
            std::string error;
            ASSERT_TRUE(w.write(link, &error, source)) << error;
            EXPECT_TRUE(fs::is_symlink(link));
            // Gives the text stored in the link without resolving it, so in the chain it must
            // still be sub/inner.wav, not the track.
            EXPECT_EQ(fs::read_symlink(link).string(), c.link);
            EXPECT_EQ(Slurp(track), w.expected);
            EXPECT_EQ(FilesIn(there), 1u);
            EXPECT_EQ(FilesIn(here), 3u);  // source, sub, the link
        }
    }

    // A link that leads nowhere yet makes the file it names.
    fs::remove(track);
    // The links are still those of the last round, the chain: both exist, and only the track at
    // their end is gone.
    std::string error;
    ASSERT_TRUE(platform::ReplaceFileContents(here + "/take0.wav", "new", 3, &error)) << error;
    EXPECT_EQ(Slurp(track), "new");
    EXPECT_TRUE(fs::is_symlink(here + "/take0.wav"));

    // A loop of links is refused, and the links stay.
    fs::create_symlink("b.wav", here + "/a.wav");
    fs::create_symlink("a.wav", here + "/b.wav");
    EXPECT_FALSE(platform::ReplaceFileContents(here + "/a.wav", "x", 1, &error));
    // is_symlink looks at the link itself without following it, so it can answer even in a loop.
    EXPECT_TRUE(fs::is_symlink(here + "/a.wav"));
    EXPECT_TRUE(fs::is_symlink(here + "/b.wav"));
}

}  // namespace

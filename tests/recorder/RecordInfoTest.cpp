/*
 * Checks the text form of a record, from string to struct and back, and then the same form in real
 * files. ParseRecordInfo gets hand-built texts, so reading is tested apart from FormatRecordInfo
 * before the two are run against each other. The last test writes and reads in a temporary folder
 * and compares whole error messages, including the reason the system gives.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/files/FileErrors.h"
#include "recorder/RecordInfo.h"

namespace {

using sonveld::RecordInfo;

const sonveld::TrackFiles kTracks{"/rec/song0.wav", "/rec/song1.wav", "/rec/song2.wav", "/rec/song3.wav"};
const sonveld::TrackFiles kJapanese{"/録音/曲0.wav", "/録音/曲1.wav", "/録音/曲2.wav", "/録音/曲3.wav"};

// Gives the first five lines only, the free line and the four tracks, so that each test can add
// its own sixth line or leave it out.
std::string Lines(const sonveld::TrackFiles& tracks, const std::string& first = "")
{
    std::string text = first + "\r\n";
    for (const auto& t : tracks)
        text += t + "\r\n";
    return text;
}

TEST(RecordInfo, ReadsTheFormsItAccepts)
{
    struct Case {
        std::string text;
        sonveld::TrackFiles tracks;
        int quality;
    };
    // The last two cases end their lines with a bare line feed and leave out the line end after
    // the last track. A record without a sixth line has quality 0.
    const Case cases[] = {
        {Lines(kTracks), kTracks, 0},                               // five lines
        {Lines(kTracks) + " 5 \r\n", kTracks, 5},                   // as written
        {Lines(kTracks) + "5\r\n", kTracks, 5},                     // without blanks
        {Lines(kTracks) + "  3", kTracks, 3},                       // no line end
        {Lines(kTracks, "anything at all") + " 1 \r\n", kTracks, 1}, // line 1 ignored
        {Lines(kJapanese) + " 4 \r\n", kJapanese, 4},
        {Lines(kTracks) + " 2 \r\nmore\r\nlines\r\n", kTracks, 2},  // after the sixth: never read
        {"\n/a0.wav\n/a1.wav\n/a2.wav\n/a3.wav\n 3 \n", {"/a0.wav", "/a1.wav", "/a2.wav", "/a3.wav"}, 3},
        {"\r\n/a0.wav\r\n/a1.wav\r\n/a2.wav\r\n/a3.wav", {"/a0.wav", "/a1.wav", "/a2.wav", "/a3.wav"}, 0},
    };
    for (const Case& c : cases) {
        const auto read = sonveld::ParseRecordInfo(c.text);
        ASSERT_TRUE(read.ok) << c.text;
        EXPECT_EQ(read.record.trackFiles, c.tracks) << c.text;
        EXPECT_EQ(read.record.quality, c.quality) << c.text;
    }
}

TEST(RecordInfo, RefusesWhatLiesOutsideTheLimit)
{
    // Three tracks only: the lines run out before the fourth.
    const std::string tooFew = "\r\n/a0.wav\r\n/a1.wav\r\n/a2.wav\r\n";
    // The first entry is a sixth line that is present but empty, which is refused although a
    // missing one means 0. 6 lies just above the highest quality, " 5 x" has something after the
    // number, and 99999999999 does not fit in 32 bits.
    const std::string badQuality[] = {"\r\n", " \r\n", "6\r\n", "-1\r\n", "x\r\n", "1.5\r\n", " 5 x\r\n", "99999999999\r\n"};
    EXPECT_FALSE(sonveld::ParseRecordInfo("").ok);
    const auto few = sonveld::ParseRecordInfo(tooFew);
    EXPECT_FALSE(few.ok);
    EXPECT_NE(few.message.find("行が足りません"), std::string::npos);
    for (const auto& line : badQuality) {
        const auto read = sonveld::ParseRecordInfo(Lines(kTracks) + line);
        EXPECT_FALSE(read.ok) << line;
        EXPECT_NE(read.message.find("6行目"), std::string::npos) << line;
    }
}

TEST(RecordInfo, WritesSixLinesThatReadBack)
{
    EXPECT_EQ(sonveld::FormatRecordInfo({kTracks, 3}),
              "\r\n/rec/song0.wav\r\n/rec/song1.wav\r\n/rec/song2.wav\r\n/rec/song3.wav\r\n 3 \r\n");
    for (int q = 0; q < 6; ++q) {
        const auto read = sonveld::ParseRecordInfo(sonveld::FormatRecordInfo({kJapanese, q}));
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.record.trackFiles, kJapanese);
        EXPECT_EQ(read.record.quality, q);
    }
}

// Opened as binary so that line ends are compared as they are on disk. A file that cannot be
// opened gives an empty string, the same as an empty file.
std::string Contents(const QString& path)
{
    std::ifstream file(path.toStdString(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(RecordInfo, FilesOnDisk)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("曲.snv");
    { std::ofstream(path.toStdString(), std::ios::binary) << "old\r\n"; }
    std::string message;
    ASSERT_TRUE(sonveld::WriteRecordFile(path.toStdString(), {kJapanese, 5}, &message));
    EXPECT_EQ(Contents(path), sonveld::FormatRecordInfo({kJapanese, 5}));
    // Hidden files are listed too, so a leftover whose name begins with a dot would also be found.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"曲.snv"});  // no temporary left
    const auto read = sonveld::ReadRecordFile(path.toStdString());
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.record.quality, 5);

    // A file that cannot be written or read: the message names it and tells why, in Japanese.
    const std::string missing = QDir(folder.path()).filePath("gone/song.snv").toStdString();
    EXPECT_FALSE(sonveld::WriteRecordFile(missing, {kTracks, 0}, &message));
    EXPECT_EQ(message, "レコードファイルを保存できませんでした。\r\n" + platform::FileErrorText(missing, ENOENT));
    const std::string fifo = QDir(folder.path()).filePath("pipe.snv").toStdString();
    // Opening a pipe for reading normally waits until someone writes to it. The read must refuse
    // it by its kind, or this test would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // A missing file, a folder, a device that never comes to an end and a pipe; each must give the
    // reason that belongs to it.
    const std::pair<std::string, int> unreadable[] = {
        {missing, ENOENT},
        {folder.path().toStdString(), EISDIR},
        {"/dev/zero", platform::kNotRegularFile},
        {fifo, platform::kNotRegularFile},  // used to wait for ever for a writer
    };
    for (const auto& [file, error] : unreadable) {
        const auto unread = sonveld::ReadRecordFile(file);
        EXPECT_FALSE(unread.ok);
        EXPECT_EQ(unread.message, "レコードファイルを開けませんでした。\r\n" + platform::FileErrorText(file, error));
    }

    // A line longer than any path is no record's: refused without reading on to its end.
    const QString endless = QDir(folder.path()).filePath("long.snv");
    { std::ofstream(endless.toStdString(), std::ios::binary) << "\r\n" << std::string(1 << 20, 'x') << "\r\n/b\r\n/c\r\n/d\r\n 0 \r\n"; }
    // The first track line has 1048576 characters, but the rest is a valid record with four tracks
    // and quality 0. The length is thus the only ground for refusing it.
    const auto refused = sonveld::ReadRecordFile(endless.toStdString());
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.find("長すぎます"), std::string::npos);
}

}  // namespace

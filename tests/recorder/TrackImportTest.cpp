/*
 * Drives the import buttons of the main window against scripted dialogs and real files, from the
 * refusal without a record to copies that fail. With a record open, a click asks whether the track
 * may be overwritten, opens a file dialog, copies, and reports the result in a second box. Answers
 * have to be queued in fakes.dialogs before the click; afterwards the logged boxes and requests
 * are read back, box 0 being the question and box 1 the report.
 */
#include <QDir>
#include <QPushButton>

#include <cerrno>
#include <sys/stat.h>

#include "RecordFixture.h"
#include "platform/files/FileErrors.h"

namespace {

using namespace record_testing;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

using TrackImport = RecordWindow;

TEST_F(TrackImport, WithoutARecordOnlySaysSo)
{
    Ui().cmdImportWAV[0]->click();
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_EQ(fakes.dialogs.boxes[0].text, "レコードが開かれていません");
    EXPECT_EQ(fakes.dialogs.boxes[0].buttons, MsgButtons::OK);
    EXPECT_EQ(fakes.dialogs.boxes[0].icon, MsgIcon::None);
    EXPECT_TRUE(fakes.dialogs.fileRequests.empty());
}

TEST_F(TrackImport, CopiesTheChosenFileOverTheTrack)
{
    const std::string snv = OpenRecord("song", 2);
    const std::string recordText = Contents(snv);
    // A copy of the paths, so that the comparison after the import notices a track that was
    // pointed at another file instead of being overwritten.
    const auto tracks = main->TrackFiles;
    Ui().cmbTrackMode[1]->SetListIndex(sonveld::kModeMute);
    const std::string source = In("ステレオ 16bit.wav");
    // The lengths 16 and 12 are passed explicitly because the literals hold zero bytes, at which a
    // plain C string would end.
    std::string bytes("RIFF\x24\0\0\0WAVEfmt ", 16);
    bytes += std::string("\x10\0\0\0\x01\0\x02\0\x22\x56\0\0", 12);  // anything: its format is not looked at
    WriteFile(source, bytes);
    // Requests logged before the click are skipped by this index, so at(opened) is the one the
    // import made.
    const size_t opened = fakes.dialogs.fileRequests.size();
    fakes.dialogs.fileAnswers = {source};
    Ui().cmdImportWAV[1]->click();

    ASSERT_EQ(fakes.dialogs.boxes.size(), 2u);
    const auto& ask = fakes.dialogs.boxes[0];
    EXPECT_EQ(ask.text, "現在のTrack 2の録音データは上書きされます。");
    EXPECT_EQ(ask.buttons, MsgButtons::OKCancel);
    EXPECT_EQ(ask.icon, MsgIcon::Exclamation);
    EXPECT_EQ(ask.title, "確認");
    const auto& request = fakes.dialogs.fileRequests.at(opened);
    EXPECT_EQ(request.title, "ファイルを開く");
    EXPECT_EQ(request.filters, (decltype(request.filters){{"WAVE AUDIO FILE(*.wav)", "*.wav"}}));
    const auto& report = fakes.dialogs.boxes[1];
    EXPECT_EQ(report.text, "Track 2に\r\n" + source + "\r\nのデータをインポートしました。");
    EXPECT_EQ(report.icon, MsgIcon::Information);
    EXPECT_EQ(report.title, "");

    EXPECT_EQ(Contents(tracks[1]), bytes);
    EXPECT_EQ(Contents(tracks[0]), "take 0");
    EXPECT_EQ(main->TrackFiles, tracks);
    EXPECT_EQ(Ui().cmbTrackMode[1]->ListIndex(), sonveld::kModeMute);
    EXPECT_EQ(Contents(snv), recordText);
    EXPECT_EQ(QDir(records.path()).entryList(QDir::Files | QDir::Hidden).size(), 6);  // no temporary left
}

TEST_F(TrackImport, CancelCopiesNothing)
{
    OpenRecord("song", 0);
    WriteFile(In("other.wav"), "other");
    const size_t opened = fakes.dialogs.fileRequests.size();
    fakes.dialogs.boxAnswers = {MsgResult::Cancel};
    // A usable file is queued although no dialog should open: an import that ignored the Cancel
    // would copy it, and the track would no longer hold "take 3".
    fakes.dialogs.fileAnswers = {In("other.wav")};
    Ui().cmdImportWAV[3]->click();  // cancelled in the question: no dialog
    EXPECT_EQ(fakes.dialogs.fileRequests.size(), opened);
    fakes.dialogs.fileAnswers = {""};
    Ui().cmdImportWAV[3]->click();  // cancelled in the dialog: no report
    EXPECT_EQ(fakes.dialogs.fileRequests.size(), opened + 1);
    EXPECT_EQ(fakes.dialogs.boxes.size(), 2u);
    EXPECT_EQ(Contents(main->TrackFiles[3]), "take 3");
}

TEST_F(TrackImport, TheTracksOwnFileStaysAsItIs)
{
    OpenRecord("song", 0);
    // The source is the destination here, so a copy that emptied its target before reading would
    // lose the take.
    fakes.dialogs.fileAnswers = {main->TrackFiles[2]};
    Ui().cmdImportWAV[2]->click();
    EXPECT_EQ(Contents(main->TrackFiles[2]), "take 2");
    ASSERT_EQ(fakes.dialogs.boxes.size(), 2u);
    EXPECT_EQ(fakes.dialogs.boxes[1].icon, MsgIcon::Information);
}

// A copy that fails keeps the old take and says which file failed and why: a source that is missing
// or is no regular file (a pipe used to hold the program for ever), then a track whose folder is gone.
TEST_F(TrackImport, AFailedCopyKeepsTheOldTakeAndNamesTheFileAndTheReason)
{
    OpenRecord("song", 0);
    const std::string track = main->TrackFiles[0];
    // Nothing opens the writing end, so an ordinary blocking open for reading would wait here
    // without end.
    ASSERT_EQ(mkfifo(In("pipe.wav").c_str(), 0644), 0);
    QDir().mkpath(QString::fromStdString(In("folder.wav")));
    // The folder keeps its own errno, while the device and the pipe share the platform's code for
    // files that are not regular. Reading /dev/zero would not come to an end by itself.
    const std::pair<std::string, int> sources[] = {
        {In("missing.wav"), ENOENT},
        {In("folder.wav"), EISDIR},
        {"/dev/zero", platform::kNotRegularFile},
        {In("pipe.wav"), platform::kNotRegularFile},
    };
    const std::string head = "Track 1にインポートできませんでした。録音データは元のままです。\r\n";
    for (const auto& [source, error] : sources) {
        fakes.dialogs.boxes.clear();
        fakes.dialogs.fileAnswers = {source};
        Ui().cmdImportWAV[0]->click();
        ASSERT_EQ(fakes.dialogs.boxes.size(), 2u) << source;
        EXPECT_EQ(fakes.dialogs.boxes[1].text, head + platform::FileErrorText(source, error));
        EXPECT_EQ(fakes.dialogs.boxes[1].icon, MsgIcon::Critical);
        EXPECT_EQ(Contents(track), "take 0");
    }

    WriteFile(In("new.wav"), "new");
    // Now the source is readable and the destination fails, so the message has to name the track's
    // path and not the chosen file.
    main->TrackFiles[0] = In("gone/song0.wav");
    fakes.dialogs.boxes.clear();
    fakes.dialogs.fileAnswers = {In("new.wav")};
    Ui().cmdImportWAV[0]->click();
    ASSERT_EQ(fakes.dialogs.boxes.size(), 2u);
    EXPECT_EQ(fakes.dialogs.boxes[1].text, head + platform::FileErrorText(In("gone/song0.wav"), ENOENT));
    EXPECT_EQ(Contents(In("new.wav")), "new");
}

}  // namespace

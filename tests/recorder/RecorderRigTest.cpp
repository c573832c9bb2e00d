// The recorder as a user drives it, on the test run's own sound server (a null sink whose monitor
// is the default source): a click track is imported into track 1, track 2 records while it plays.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>

#include "../mci/WaveFiles.h"
#include "Program.h"
#include "platform/mci/MciSystem.h"
#include "platform/mci/PulseAudioDevice.h"
#include "platform/toolkit/ChoiceList.h"
#include "recorder/frmMain.h"
#include "support/Fakes.h"

namespace {

using testing_support::TestPlatform;
using testing_support::WhenModalShows;

constexpr int kRate = 44100;

TEST(RecorderRig, RecordWhilePlayingLinesTheTakeUpAndPlayEndsByItself)
{
    TestPlatform fakes;
    platform::SystemClock clock;
    platform::mci::MciSystem mci(platform::mci::CreatePulseAudioDevice());
    fakes.platform.mci = &mci;
    fakes.platform.clock = &clock;
    sonveld::Program program(fakes.platform);
    sonveld::frmMain& main = program.Main();
    main.Show();
    auto& ui = main.Controls();
    const std::string folder = fakes.folder.path().toStdString();

    WhenModalShows([](QWidget& report) { report.close(); });
    main.MakeNewProject(folder + "/song.snv", 0);
    ASSERT_TRUE(main.recordOpen);

    // Clicks every half second from a quarter second on, for 3.5 seconds.
    const std::string clickPath = folder + "/clicks.wav";
    mci_test::WriteWave(clickPath, mci_test::Clicks(kRate * 7 / 2, kRate / 4, kRate / 2, 10, 0.8f), kRate, 1,
                        SF_FORMAT_PCM_16);
    fakes.dialogs.fileAnswers.push_back(clickPath);
    ui.cmdImportWAV[0]->click();
    ASSERT_EQ(mci_test::ReadBytes(main.TrackFiles[0]), mci_test::ReadBytes(clickPath));

    ui.cmbTrackMode[1]->SetListIndex(1);
    ui.cmdRec->click();
    ASSERT_TRUE(ui.cmdStop->isEnabled()) << (fakes.dialogs.boxes.empty() ? "" : fakes.dialogs.boxes.back().text);
    QTest::qWait(3000);
    ui.cmdStop->click();
    EXPECT_EQ(ui.cmbTrackMode[1]->ListIndex(), 0);

    const std::vector<float> take = mci_test::ReadSamples(main.TrackFiles[1]);
    const std::vector<int64_t> played = mci_test::Onsets(mci_test::ReadSamples(clickPath), 0.4f, kRate / 10);
    const std::vector<int64_t> heard = mci_test::Onsets(take, 0.4f, kRate / 10);
    ASSERT_GE(take.size(), size_t(kRate * 2.5));
    // Every click played while the take ran is in it, at one and the same offset.
    std::vector<int64_t> offsets;
    for (const int64_t click : played)
        if (click + kRate / 10 < static_cast<int64_t>(take.size()))
            offsets.push_back(click);
    ASSERT_EQ(heard.size(), offsets.size());
    for (size_t k = 0; k < offsets.size(); ++k)
        offsets[k] = heard[k] - offsets[k];
    const auto [low, high] = std::minmax_element(offsets.begin(), offsets.end());
    std::printf("take of %zu samples: %zu clicks, offset %lld samples (%.2f ms) from track 1\n", take.size(),
                offsets.size(), static_cast<long long>(*low), *low * 1000.0 / kRate);
    EXPECT_LE(*high - *low, 1);
    EXPECT_LT(std::llabs(*low) * 1000.0 / kRate, 5.0);

    // Both tracks play; the play stops by itself when the longer one, track 1, is through.
    ui.cmdPlay->click();
    ASSERT_TRUE(ui.cmdStop->isEnabled());
    for (int waited = 0; waited < 8000 && ui.cmdStop->isEnabled(); waited += 50)
        QTest::qWait(50);
    EXPECT_FALSE(ui.cmdStop->isEnabled()) << "the play did not end by itself";
    EXPECT_NEAR(main.transport().state().elapsedSeconds, 3.5, 0.6);
    ASSERT_EQ(fakes.dialogs.boxes.size(), 2u);  // the import's question and its report, nothing else
    EXPECT_EQ(fakes.dialogs.boxes[1].icon, platform::MsgIcon::Information) << fakes.dialogs.boxes[1].text;
}

}  // namespace

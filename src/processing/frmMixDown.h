#pragma once

#include <array>
#include <memory>
#include <string>

#include "common/TrackFiles.h"
#include "platform/toolkit/Form.h"
#include "processing/Mixdown.h"
#include "processing/TrackBuffer.h"

class QPushButton;

namespace platform::toolkit {
class PictureBox;
}  // namespace platform::toolkit

namespace sonveld {

class Program;

// The mixdown: four faders over the tracks of the open record, mixed into one wave or Ogg file.
class frmMixDown : public platform::toolkit::Form {
public:
    explicit frmMixDown(Program& program);
    ~frmMixDown() override;

    // Loads the four track files; false after the user was told why a track cannot be mixed.
    bool LoadData(TrackFiles& FP);

    struct Ui {
        platform::toolkit::PictureBox* picMain = nullptr;
        platform::toolkit::PictureBox* picSub = nullptr;
        std::array<platform::toolkit::PictureBox*, kTrackCount> picVol{};
        QPushButton* cmdConv = nullptr;
        QPushButton* cmdExit = nullptr;
    };
    Ui& Controls();

    Tracks tracks;
    TrackFiles trackPaths;  // of the open record, as loaded: a mix never replaces one unasked
    MixPlan mix;
    // 0: full level, knob at the top; 100: silent. Kept for the whole run.
    std::array<int32_t, kTrackCount> faderValue{};
    std::array<bool, kTrackCount> faderDragging{};
    bool tracksAnalysed = false;

    void DrawFader(int index);
    void DrawTrackWaves();
    void DrawProgress(const std::string& caption, int32_t percent);

private:
    void CreateControls(QWidget& window) override;
    bool Form_QueryUnload() override;
    void Form_Unload() override;
    void Form_Paint() override;

    void SetFaderFromY(int index, int y);
    void cmdConv_Click();
    bool MayReplaceWaveOf(const std::string& chosen);
    void cmdExit_Click();

    Program& program_;
    std::unique_ptr<Ui> ui_;
    bool analysing_ = false;
};

}  // namespace sonveld

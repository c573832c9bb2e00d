#pragma once

#include <memory>

#include "common/TrackFiles.h"
#include "platform/toolkit/Form.h"
#include "processing/TrackBuffer.h"

class QLabel;
class QPushButton;

namespace platform::toolkit {
class ChoiceList;
class PictureBox;
}  // namespace platform::toolkit

namespace sonveld {

class Program;

// The reverb: a fixed echo applied to one track, whose file is rewritten with it.
class frmReverb : public platform::toolkit::Form {
public:
    explicit frmReverb(Program& program);
    ~frmReverb() override;

    // Loads the four track files; false after the user was told why a track cannot be processed.
    bool LoadData(TrackFiles& FP);

    struct Ui {
        QLabel* Label1 = nullptr;
        platform::toolkit::ChoiceList* cmbTarget = nullptr;
        platform::toolkit::PictureBox* picWaveView = nullptr;
        QPushButton* cmdFX = nullptr;
    };
    Ui& Controls();

    Tracks tracks;
    TrackFiles trackPaths;

    void DrawTargetWave();

private:
    void CreateControls(QWidget& window) override;
    void Form_Load() override;
    void Form_Unload() override;

    void cmdFX_Click();
    // The effect on track t, its trace drawn over the view, and the track's file rewritten.
    void ApplyEffect(int t);

    Program& program_;
    std::unique_ptr<Ui> ui_;
};

}  // namespace sonveld

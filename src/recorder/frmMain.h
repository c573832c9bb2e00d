#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/TrackFiles.h"
#include "platform/toolkit/Form.h"

class QPushButton;
class QTimer;

namespace platform::toolkit {
class ChoiceList;
class PictureBox;
}  // namespace platform::toolkit

namespace sonveld {

class Program;

// The recorder: the open record, the transport and the two panels over the skin.
class frmMain : public platform::toolkit::Form {
public:
    explicit frmMain(Program& program);
    ~frmMain() override;

    void UpdateProject(const std::string& snvPath, const int& quality);
    void MakeNewProject(const std::string& snvPath, const int& quality);
    void CallControlPanelExtension(const std::string& sName);

    struct Ui {
        QPushButton* cmdConfig = nullptr;
        platform::toolkit::PictureBox* picFileInfo = nullptr;
        QPushButton* Command2 = nullptr;
        QPushButton* Command1 = nullptr;
        QPushButton* cmdPlay = nullptr;
        QPushButton* cmdRec = nullptr;
        QPushButton* cmdStop = nullptr;
        QPushButton* cmdMix = nullptr;
        QPushButton* cmdEffect = nullptr;
        QPushButton* cmdVer = nullptr;
        platform::toolkit::ChoiceList* cmbQuality = nullptr;
        platform::toolkit::PictureBox* picTrackInfo = nullptr;
        std::array<platform::toolkit::ChoiceList*, kTrackCount> cmbTrackMode{};
        std::array<QPushButton*, kTrackCount> cmdImportWAV{};
        QTimer* Timer1 = nullptr;
        platform::toolkit::PictureBox* picSkin = nullptr;
    };
    Ui& Controls();

    // The open record, for the windows it is handed to and for tests.
    bool recordOpen = false;
    std::string recordPath;
    sonveld::TrackFiles TrackFiles;
    std::array<bool, 3> TransportLamps{};  // PLAY, REC, STOP
    float elapsedSeconds = 0;

private:
    void CreateControls(QWidget& window) override;
    void Form_Load() override;
    bool Form_QueryUnload() override;
    void Form_Unload() override;

    void InitRecorderState();
    void AppendMessageLine(const std::string& line);

    // Panels
    void RedrawMain();
    void DrawFileInfo();
    void DrawLamp(int x, int y, const QString& caption, int lamp);

    // Handlers
    void cmdConfig_Click();
    void cmdVer_Click();
    void Command1_Click();
    void Command2_Click();
    void cmbQuality_Click(bool byUser);
    // Record files and the import: a failure, told in an error box.
    void ShowError(const std::string& message);
    void cmdImportWAV_Click(int index);
    void cmdMix_Click();
    void cmdEffect_Click();
    void cmdPlay_Click();
    void cmdRec_Click();
    void cmdStop_Click();
    void Timer1_Timer();

    std::string SendMciString(const std::string& command);
    uint32_t DirectSend(const std::string& command);
    void SetTransportControls(bool running);
    int ModeOf(int track) const;
    double TimeOfDay() const;
    void ReportRecordFailure(const std::string& task, const std::string& file, uint32_t error);
    void ReportPlayFailure();
    void KeepTake(int track);

    Program& program_;
    std::unique_ptr<Ui> ui_;

    // Transport
    std::array<long, kTrackCount> trackLengths{};
    long playLength = 0;
    float startSeconds = 0;
    // Tracks whose length could be asked for in this play run; only they are asked for positions.
    std::array<bool, kTrackCount> trackReadable_{};
    uint32_t lastMciError_ = 0;
    bool tickBusy_ = false;
};

}  // namespace sonveld

#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "common/TrackFiles.h"
#include "platform/toolkit/Form.h"
#include "recorder/Transport.h"

class QPushButton;
class QTimer;

namespace platform::toolkit {
class ChoiceList;
class PictureBox;
}  // namespace platform::toolkit

namespace sonveld {

class Program;
struct PanelContents;
struct RecordInfo;

// The recorder: the open record, the transport and the two panels over the skin.
class frmMain : public platform::toolkit::Form, private Transport::View {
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

    sonveld::Transport& transport() { return *transport_; }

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
    PanelContents Contents() const;

    // Handlers
    void cmdConfig_Click();
    void cmdVer_Click();
    void Command1_Click();
    void Command2_Click();
    void cmbQuality_Click(bool byUser);
    // The record at snvPath becomes the open one, its tracks in play mode.
    void TakeRecord(const std::string& snvPath, const RecordInfo& record);
    // Record files: a failure, told in an error box.
    void ShowError(const std::string& message);
    void cmdImportWAV_Click(int index);
    bool ProcessingMayStart();  // a record is open; told when not
    void cmdMix_Click();
    void cmdEffect_Click();
    void cmdPlay_Click();
    void cmdRec_Click();
    void cmdStop_Click();
    void Timer1_Timer();

    // Transport::View
    void TransportChanged() override;
    void TimeChanged() override;
    void ShowReport(const std::string& firstLine, const std::vector<std::string>& lines) override;

    TransportInput RunInput() const;
    TrackModes Modes() const;

    Program& program_;
    std::unique_ptr<Ui> ui_;
    int recordQuality_ = 0;  // the quality the open record's file holds
    int qualityShown_ = 0;   // the quality list's entry as last seen
    std::unique_ptr<sonveld::Transport> transport_;
};

}  // namespace sonveld

#pragma once

#include <array>
#include <memory>
#include <random>

#include "platform/toolkit/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sonveld {

class Program;

// The survey notice: a request to answer the maker's survey, over a background of random strokes.
// Its close button takes the keyword the survey gives at its end.
class frmMessage : public platform::toolkit::Form {
public:
    explicit frmMessage(Program& program);
    ~frmMessage() override;

    struct Ui {
        QLabel* lblTitle = nullptr;
        QLabel* lblComment1 = nullptr;
        std::array<QLabel*, 5> Label1{};
        QLineEdit* Text1 = nullptr;
        QLabel* Label2 = nullptr;
        QLabel* Label3 = nullptr;
        QCheckBox* chkKey = nullptr;
        QPushButton* cmdClose = nullptr;
    };
    Ui& Controls();

private:
    void CreateControls(QWidget& window) override;
    void Form_Load() override;
    void Form_Unload() override;
    void DrawNoiseBackground();
    void DrawInformationTitle();
    void cmdClose_Click();

    Program& program_;
    std::unique_ptr<Ui> ui_;
    std::mt19937 random_;
};

// The head of the main window's load: in the survey period, until the keyword is stored, the
// notice is shown modally.
void SurveyCheck(Program& program);

}  // namespace sonveld

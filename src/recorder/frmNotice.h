#pragma once

#include "platform/toolkit/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace sonveld {

class Program;

// The start-up notice: the disclaimer, the home page and the button that starts the recorder.
class frmNotice : public platform::toolkit::Form {
public:
    explicit frmNotice(Program& program);

    struct Ui {
        QLabel* Image1 = nullptr;
        QLabel* Image2 = nullptr;
        QLabel* Label2 = nullptr;
        QPushButton* Command1 = nullptr;
        QLabel* Label1 = nullptr;
        QLineEdit* Text1 = nullptr;
        QPushButton* cmdGO = nullptr;
    };
    Ui& Controls();

private:
    void CreateControls(QWidget& window) override;
    void Form_Load() override;
    void Form_Unload() override;
    void Command1_Click();
    void cmdGO_Click();

    Program& program_;
    std::unique_ptr<Ui> ui_;
};

}  // namespace sonveld

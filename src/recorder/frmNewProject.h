#pragma once

#include <memory>

#include "platform/toolkit/Form.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace platform::toolkit {
class ListBox;
}

namespace sonveld {

class Program;

// Asks for a new record's file and quality, and hands both to the main window, which makes it.
class frmNewProject : public platform::toolkit::Form {
public:
    explicit frmNewProject(Program& program);
    ~frmNewProject() override;

    struct Ui {
        QLabel* Label1 = nullptr;
        QLabel* lblPath = nullptr;
        QPushButton* cmdRef = nullptr;
        QGroupBox* Frame1 = nullptr;
        platform::toolkit::ListBox* lstQuality = nullptr;
        QPushButton* cmdOK = nullptr;
        QPushButton* cmdCancel = nullptr;
    };
    Ui& Controls();

private:
    void CreateControls(QWidget& window) override;
    void Form_Load() override;
    void Form_Unload() override;

    void cmdRef_Click();
    void cmdOK_Click();

    Program& program_;
    std::unique_ptr<Ui> ui_;
};

}  // namespace sonveld

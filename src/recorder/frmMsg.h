#pragma once

#include <string>

#include "platform/toolkit/Form.h"

class QLabel;
class QPushButton;

namespace sonveld {

class Program;

// The recorder's window for messages of several lines: one text and "OK". Nothing survives a use:
// the next use starts from a fresh window.
class frmMsg : public platform::toolkit::Form {
public:
    explicit frmMsg(Program& program);

    // The label's text, lines joined by CR LF; touching it loads the window without showing it.
    std::string Text();
    void SetText(const std::string& text);

    struct Ui {
        QLabel* lblMsg = nullptr;
        QPushButton* Command1 = nullptr;
    };
    Ui& Controls();

private:
    void CreateControls(QWidget& window) override;
    void Form_Unload() override;

    std::unique_ptr<Ui> ui_;
};

}  // namespace sonveld

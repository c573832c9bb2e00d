#pragma once

#include <memory>

#include "platform/toolkit/Form.h"

class QLabel;
class QString;

namespace sonveld {

class Program;

// The progress window of the update check: it shows each step of fetching the version file and
// offers a newer version when the site has one.
class frmUpdate : public platform::toolkit::Form {
public:
    explicit frmUpdate(Program& program);
    ~frmUpdate() override;

    // Shows the window, runs the whole check and unloads the window; or ends the program when the
    // user accepts the offer. Every failure is told in a box; the caller learns of none.
    void CheckUpdate();

    struct Ui {
        QLabel* lblMessage = nullptr;
        QLabel* Image1 = nullptr;
    };
    Ui& Controls();

private:
    void CreateControls(QWidget& window) override;
    // The user cannot close it; the check unloads it when done.
    bool Form_QueryUnload() override { return false; }
    void Form_Unload() override;
    // False when the check failed.
    bool FetchAndCompare();
    void SetMessage(const QString& text);

    Program& program_;
    std::unique_ptr<Ui> ui_;
};

// The start's update schedule: a check when the last one lies three or more calendar days back,
// and the time of the check stored afterwards, unless the program ended in it.
void UpdateSchedule(Program& program);

}  // namespace sonveld

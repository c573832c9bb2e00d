#pragma once

#include "platform/toolkit/Form.h"

namespace sonveld {

class Program;

// Placeholder until this window is built.
class frmUpdate : public platform::toolkit::Form {
public:
    explicit frmUpdate(Program& program);
    void CheckUpdate();
private:
    void CreateControls(QWidget& window) override;
    Program& program_;
};

}  // namespace sonveld

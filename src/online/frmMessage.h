#pragma once

#include "platform/toolkit/Form.h"

namespace sonveld {

class Program;

// Placeholder until this window is built.
class frmMessage : public platform::toolkit::Form {
public:
    explicit frmMessage(Program& program);

private:
    void CreateControls(QWidget& window) override;
    Program& program_;
};

}  // namespace sonveld

#pragma once

#include "platform/toolkit/Form.h"

namespace sonveld {

class Program;

// Placeholder until this window is built.
class frmNewProject : public platform::toolkit::Form {
public:
    explicit frmNewProject(Program& program);

private:
    void CreateControls(QWidget& window) override;
    Program& program_;
};

}  // namespace sonveld

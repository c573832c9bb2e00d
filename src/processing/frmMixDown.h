#pragma once

#include "platform/toolkit/Form.h"
#include "common/TrackFiles.h"

namespace sonveld {

class Program;

// Placeholder until this window is built.
class frmMixDown : public platform::toolkit::Form {
public:
    explicit frmMixDown(Program& program);
    bool LoadData(TrackFiles& FP);
private:
    void CreateControls(QWidget& window) override;
    Program& program_;
};

}  // namespace sonveld

#include "processing/frmMixDown.h"

namespace sonveld {

frmMixDown::frmMixDown(Program& program) : Form({"Sonveld", {320, 200}}), program_(program) {}

void frmMixDown::CreateControls(QWidget&) {}

bool frmMixDown::LoadData(TrackFiles&) { return false; }
}  // namespace sonveld

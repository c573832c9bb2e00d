#include "online/frmUpdate.h"

namespace sonveld {

frmUpdate::frmUpdate(Program& program) : Form({"Sonveld", {320, 200}}), program_(program) {}

void frmUpdate::CreateControls(QWidget&) {}

void frmUpdate::CheckUpdate() {}
}  // namespace sonveld

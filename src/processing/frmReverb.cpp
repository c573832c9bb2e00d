#include "processing/frmReverb.h"

namespace sonveld {

frmReverb::frmReverb(Program& program) : Form({"Sonveld", {320, 200}}), program_(program) {}

void frmReverb::CreateControls(QWidget&) {}

bool frmReverb::LoadData(TrackFiles&) { return false; }
}  // namespace sonveld

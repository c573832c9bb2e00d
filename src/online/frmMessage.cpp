#include "online/frmMessage.h"

namespace sonveld {

frmMessage::frmMessage(Program& program) : Form({"Sonveld", {320, 200}}), program_(program) {}

void frmMessage::CreateControls(QWidget&) {}

}  // namespace sonveld

#include "recorder/frmNewProject.h"

namespace sonveld {

frmNewProject::frmNewProject(Program& program) : Form({"Sonveld", {320, 200}}), program_(program) {}

void frmNewProject::CreateControls(QWidget&) {}

}  // namespace sonveld

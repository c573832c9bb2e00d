#pragma once

class QApplication;

namespace platform::toolkit {

// Readies the application for the program's forms: Japanese standard buttons, the font names the
// forms ask for mapped to installed fonts, and the run's end left to the forms (Form::Unload).
void SetUpApplication(QApplication& app);

// Lets the window events that are waiting run, then returns.
void DoEvents();

}  // namespace platform::toolkit

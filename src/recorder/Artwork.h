#pragma once

#include <QIcon>
#include <QImage>

namespace sonveld {

// The program's pictures, drawn by code at the sizes the windows show them.
QImage LogoPicture();     // 228 x 64: the name over four track bars
QImage ConsolePicture();  // 117 x 128: a four-fader console
QImage SkinPicture();     // 408 x 316: the main window's surface
QIcon ProgramIcon();      // 32 x 32 and 16 x 16
QImage GlobePicture();    // 32 x 32 in 16 colours: a globe on a stand, for the update check
QIcon InformationIcon();  // 32 x 32: a black exclamation mark on a yellow disc

}  // namespace sonveld

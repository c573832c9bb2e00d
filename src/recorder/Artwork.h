#pragma once

#include <QIcon>
#include <QImage>

namespace sonveld {

// The program's pictures, drawn by code at the sizes the windows show them.
QImage LogoPicture();     // 228 x 64: the name over four track bars
QImage ConsolePicture();  // 117 x 128: a four-fader console
QImage SkinPicture();     // 408 x 316: the main window's surface
QIcon ProgramIcon();      // 32 x 32 and 16 x 16

}  // namespace sonveld

#pragma once

#include <array>
#include <string>

#include "common/TrackFiles.h"

namespace platform::toolkit {
class PictureBox;
}

namespace sonveld {

// What the main window's two panels show.
struct PanelContents {
    std::string recordPath;
    sonveld::TrackFiles trackFiles;
    TrackModes modes{};
    std::array<bool, 3> lamps{};  // PLAY, REC, STOP
    float elapsedSeconds = 0;
};

// The file panel: its title, the record's path, the three lamps and the elapsed time. It is drawn,
// not refreshed.
void DrawFileInfo(platform::toolkit::PictureBox& panel, const PanelContents& contents);

// The track panel: each track's title, with its mark when it records, and its file. It is drawn,
// not refreshed.
void DrawTrackInfo(platform::toolkit::PictureBox& panel, const PanelContents& contents);

}  // namespace sonveld

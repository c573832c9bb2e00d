#include "recorder/TrackImport.h"

#include "common/modOPENFILE.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/ReplaceFile.h"

namespace sonveld {

using namespace std::string_literals;

void ImportTrack(platform::Dialogs& dialogs, bool recordOpen, int index, const std::string& trackFile)
{
    const std::string track = std::to_string(index + 1);
    if (!recordOpen) {
        dialogs.MessageBox("レコードが開かれていません", platform::MsgButtons::OK, platform::MsgIcon::None, "");
        return;
    }
    if (dialogs.MessageBox("現在のTrack " + track + "の録音データは上書きされます。", platform::MsgButtons::OKCancel,
                           platform::MsgIcon::Exclamation, "確認") != platform::MsgResult::OK)
        return;
    const std::string source = ShowOpenDialog(dialogs, 0, "WAVE AUDIO FILE(*.wav)\0*.wav\0"s, "", "ファイルを開く");
    if (source.empty())
        return;
    // The track's file is replaced only by a whole copy; choosing the track's own file leaves it as it is.
    std::string error;  // the file that failed, source or track, and why
    if (platform::CopyFileReplacing(source, trackFile, &error))
        dialogs.MessageBox("Track " + track + "に\r\n" + source + "\r\nのデータをインポートしました。",
                           platform::MsgButtons::OK, platform::MsgIcon::Information, "");
    else
        dialogs.MessageBox("Track " + track + "にインポートできませんでした。録音データは元のままです。\r\n" + error,
                           platform::MsgButtons::OK, platform::MsgIcon::Critical, "");
}

}  // namespace sonveld

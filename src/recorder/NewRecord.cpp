#include "recorder/NewRecord.h"

#include "common/modFileFuncs.h"
#include "common/modMCI.h"
#include "platform/files/ReplaceFile.h"
#include "recorder/QualityTable.h"

namespace sonveld {

namespace {

// Why the media control could not save at path: what the file layer, through which it saves, finds
// standing in the way (it writes nothing there); the media control's own text when it finds nothing.
std::string WhyNotSaved(platform::Mci& mci, uint32_t error, const std::string& path)
{
    const platform::ReplaceFile probe(path);
    return probe.Error().empty() ? path + "\r\n" + MciErrorText(mci, error) : probe.Error();
}

}  // namespace

RecordInfo NewRecordInfo(const std::string& snvPath, int quality)
{
    const std::string folder = GetFolderPath(snvPath);
    // A name without any dot has no base name; the tracks are then named after the whole name.
    const std::string name = snvPath.substr(folder.size());
    const std::string baseName = name.find('.') == std::string::npos ? name : GetBaseName(snvPath);
    RecordInfo record{{}, quality};
    for (int i = 0; i < kTrackCount; ++i)
        record.trackFiles[i] = folder + baseName + std::to_string(i) + ".wav";
    return record;
}

NewRecord MakeRecordFiles(platform::Mci& mci, const std::string& snvPath, int quality)
{
    NewRecord made;
    // A double-quote would end the file name inside the device's save command.
    if (snvPath.find('"') != std::string::npos) {
        made.message = "ダブルクォーテーション(\")を含むファイル名は使えません。\r\n" + snvPath;
        return made;
    }
    made.record = NewRecordInfo(snvPath, quality);
    // The record file is written first: when it cannot be, nothing is made.
    if (!WriteRecordFile(snvPath, made.record, &made.message))
        return made;
    made.made = true;
    const std::string format = MciFormatOf(quality);
    for (int i = 0; i < kTrackCount; ++i) {
        const std::string& track = made.record.trackFiles[i];
        const std::string name = "トラック" + std::to_string(i + 1);
        if (const uint32_t error = MciMakeEmptyWave(mci, TrackAlias(i), format, track); error == 0) {
            made.report.push_back(name + ":" + track);
        } else {
            made.report.push_back(name + ":作成できませんでした。");
            made.trackErrors += "\r\n" + name + ": " + WhyNotSaved(mci, error, track);
        }
    }
    if (!made.trackErrors.empty())
        made.trackErrors = "トラックのファイルを作成できませんでした。" + made.trackErrors;
    made.report.push_back("レコードファイル名:" + snvPath);
    return made;
}

}  // namespace sonveld

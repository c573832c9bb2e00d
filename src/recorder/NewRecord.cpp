#include "recorder/NewRecord.h"

#include "common/modFileFuncs.h"
#include "common/modMCI.h"
#include "recorder/QualityTable.h"

namespace sonveld {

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
        MciMakeEmptyWave(mci, TrackAlias(i), format, made.record.trackFiles[i]);
        made.report.push_back("トラック" + std::to_string(i + 1) + ":" + made.record.trackFiles[i]);
    }
    made.report.push_back("レコードファイル名:" + snvPath);
    return made;
}

}  // namespace sonveld

/*
 * Turns a numeric MCI error code into the Japanese message for it.
 */
#include "platform/mci/MciErrors.h"

namespace platform::mci {

std::string MciErrorText(uint32_t error)
{
    switch (error) {
    case kMciOk: return "エラーはありません。";
    case kMciBadCommand: return "MCI コマンドを解釈できません。";
    case kMciBadQuoting: return "MCI コマンドの「\"」の位置が正しくありません。パスに「\"」を含めることはできません。";
    case kMciUnknownAlias: return "指定された名前のデバイスは開かれていません。";
    case kMciAliasInUse: return "指定された名前のデバイスはすでに開かれています。";
    case kMciFileNotFound: return "指定されたファイルが見つかりません。";
    case kMciNotWave: return "WAVE ファイルではないか、読み込めない形式のファイルです。";
    case kMciBadFormat: return "指定された録音形式には対応していません。";
    case kMciNoDevice: return "サウンドデバイスを使用できません。サウンドサーバーに接続できないか、再生または録音を始められません。";
    case kMciSaveFailed: return "ファイルを保存できませんでした。";
    case kMciNotSupported: return "このデバイスではその操作はできません。";
    case kMciNotNow: return "録音したデバイスの録音形式は変更できません。";
    case kMciTooManyDevices: return "同時に使えるデバイスの数を超えています。";
    // The parameter is a plain integer, so a number outside the enum can arrive, 1 for example,
    // and it ends here. A code added to the enum without its own case would get this text too.
    default: return "不明な MCI エラーです。";
    }
}

}  // namespace platform::mci

#include "platform/files/FileErrors.h"

#include <cerrno>

namespace platform {

std::string FileErrorReason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return "アクセスが許可されていません（読み取り専用のファイルか、書き込めないフォルダです）。";
    case EROFS:
        return "読み取り専用のファイルシステムです。";
    case ENOSPC:
    case EDQUOT:
        return "ディスクの空き容量が足りません。";
    case ENOENT:
        return "ファイルまたはフォルダがありません。";
    case ENAMETOOLONG:
        return "ファイル名が長すぎます。";
    case EISDIR:
        return "ファイルではなくフォルダです。";
    case kNotRegularFile:
        return "通常のファイルではありません（名前付きパイプやデバイスなど）。";
    default:
        return "システムエラーが発生しました（エラー番号 " + std::to_string(error) + "）。";
    }
}

std::string FileErrorText(const std::string& path, int error) { return path + "\r\n" + FileErrorReason(error); }

}  // namespace platform

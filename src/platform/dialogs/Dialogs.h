#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class MsgButtons { OK, OKCancel, YesNo };
enum class MsgIcon { None, Critical, Exclamation, Information };
enum class MsgResult { OK, Cancel, Yes, No };

inline const std::string kProgramTitle = "Sonveld";

struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    // Description and pattern(s) ("*.wav" or "*.wav;*.ogg"); the first entry starts selected.
    std::vector<std::pair<std::string, std::string>> filters;
    std::string initialDir;  // empty: the dialog's own choice
    std::string title;
};

// Every modal question the program asks the user. Tests answer them through their own implementation.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // CR LF in text breaks lines.
    virtual MsgResult MessageBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                                 const std::string& title) = 0;
    // The text typed, empty on Cancel.
    virtual std::string InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) = 0;
    // The chosen file's full path, empty on cancel or close. An open dialog gives only files that
    // exist; a save dialog only paths in folders that exist, after asking before it replaces a file,
    // and adds the selected entry's extension to a name typed without one.
    virtual std::string AskFile(const FileDialogRequest& request) = 0;
};

// The toolkit's own boxes and file dialogs, modal to the active window, buttons in Japanese.
class QtDialogs final : public Dialogs {
public:
    MsgResult MessageBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                         const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;
    std::string AskFile(const FileDialogRequest& request) override;
};

}  // namespace platform

#pragma once

#include <memory>

#include "platform/Platform.h"

namespace sonveld {

class frmNotice;
class frmMain;
class frmMsg;
class frmNewProject;
class frmMixDown;
class frmReverb;
class frmUpdate;
class frmMessage;

// The run of the program: its windows, one object each for the whole run, and the platform
// services they reach the desktop through.
class Program {
public:
    explicit Program(platform::Platform& platform);
    ~Program();

    // Loads and shows the first window. False when the program ended during that load.
    bool Start();
    // Ends the program at once: every window goes without being asked.
    void End();
    bool Ended() const { return ended_; }

    platform::Platform& platform;

    frmNotice& Notice() { return *notice_; }
    frmMain& Main() { return *main_; }
    frmMsg& Msg() { return *msg_; }
    frmNewProject& NewProject() { return *newProject_; }
    frmMixDown& MixDown() { return *mixDown_; }
    frmReverb& Reverb() { return *reverb_; }
    frmUpdate& Update() { return *update_; }
    frmMessage& Message() { return *message_; }

private:
    std::unique_ptr<frmNotice> notice_;
    std::unique_ptr<frmMain> main_;
    std::unique_ptr<frmMsg> msg_;
    std::unique_ptr<frmNewProject> newProject_;
    std::unique_ptr<frmMixDown> mixDown_;
    std::unique_ptr<frmReverb> reverb_;
    std::unique_ptr<frmUpdate> update_;
    std::unique_ptr<frmMessage> message_;
    bool ended_ = false;
};

}  // namespace sonveld

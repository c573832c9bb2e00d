/*
 * Builds all the windows up front, shows the first and takes them all down together. Loading the
 * first window may already call End; the flag that End sets then tells the caller of Start not to
 * go on.
 */
#include "Program.h"

#include <QCoreApplication>

#include "online/frmMessage.h"
#include "online/frmUpdate.h"
#include "processing/frmMixDown.h"
#include "processing/frmReverb.h"
#include "recorder/frmMain.h"
#include "recorder/frmMsg.h"
#include "recorder/frmNewProject.h"
#include "recorder/frmNotice.h"

namespace sonveld {

// Each window receives a Program still under construction, so its constructor may use platform but
// no window declared after its own.
Program::Program(platform::Platform& platform_)
    : platform(platform_),
      notice_(std::make_unique<frmNotice>(*this)),
      main_(std::make_unique<frmMain>(*this)),
      msg_(std::make_unique<frmMsg>(*this)),
      newProject_(std::make_unique<frmNewProject>(*this)),
      mixDown_(std::make_unique<frmMixDown>(*this)),
      reverb_(std::make_unique<frmReverb>(*this)),
      update_(std::make_unique<frmUpdate>(*this)),
      message_(std::make_unique<frmMessage>(*this))
{
}

// Defined here, where the window classes are complete, as unique_ptr needs for deleting them.
Program::~Program() = default;

bool Program::Start()
{
    notice_->Show();
    return !ended_;
}

void Program::End()
{
    ended_ = true;
    platform::toolkit::Form* forms[] = {notice_.get(), main_.get(),   msg_.get(),    newProject_.get(),
                                        mixDown_.get(), reverb_.get(), update_.get(), message_.get()};
    for (auto* form : forms)
        form->UnloadAtOnce();
    QCoreApplication::quit();
}

}  // namespace sonveld

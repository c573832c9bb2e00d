/*
 * Creates the desktop services, hands them to the program through one Platform of plain pointers,
 * shows the first window and runs the event loop until the program quits.
 */
#include <QApplication>

#include "Program.h"
#include "platform/clock/Clock.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/internet/Internet.h"
#include "platform/mci/MciSystem.h"
#include "platform/mci/PulseAudioDevice.h"
#include "platform/settings/SettingsStore.h"
#include "platform/shell/Shell.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/Form.h"
#include "recorder/Artwork.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::toolkit::SetUpApplication(app);
    QApplication::setWindowIcon(sonveld::ProgramIcon());

    // The services are declared before the program and so destroyed after it, which keeps the
    // pointers in desktop valid for as long as the windows live.
    platform::QtDialogs dialogs;
    platform::DesktopShell shell;
    platform::SystemClock clock;
    platform::IniSettingsStore settings;
    platform::CurlInternet internet;
    platform::mci::MciSystem mci(platform::mci::CreatePulseAudioDevice());

    platform::Platform desktop;
    desktop.dialogs = &dialogs;
    desktop.shell = &shell;
    desktop.clock = &clock;
    desktop.settings = &settings;
    desktop.internet = &internet;
    desktop.mci = &mci;
    desktop.programFolder = QCoreApplication::applicationDirPath().toStdString();

    sonveld::Program program(desktop);
    platform::toolkit::Form::EndRunWhenLastUnloads(true);
    // A quit requested before exec has no effect on it, so a program that ended while starting
    // must return here.
    if (!program.Start())
        return 0;
    return app.exec();
}

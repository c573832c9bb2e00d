/*
 * Fetches the version file on the calling thread while a small window names each step, then offers
 * the home page when a higher version is found. UpdateSchedule decides from the stored time
 * whether a check is due and calls CheckUpdate, which shows the window and hands the work to
 * FetchAndCompare. The fetch blocks the thread, so the window keeps up with it through SetMessage,
 * which lets drawing events in after each new text.
 */
#include "online/frmUpdate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QWindow>

#include "Program.h"
#include "common/Site.h"
#include "common/modExecute.h"
#include "online/UpdateCheck.h"
#include "online/modWinInet.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/SettingsStore.h"
#include "platform/toolkit/Controls.h"
#include "recorder/Artwork.h"

namespace sonveld {

using namespace platform::toolkit;

namespace {

constexpr const char* kAgent = "SonveldUpdate";
constexpr std::size_t kReadSize = 2048;
constexpr int kExposeWaitMs = 500;

// The check holds the thread until it ends. Only the window system's own events are let through,
// so that the window comes on screen and shows each step; input waits.
void ShowPendingDrawing() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace

frmUpdate::frmUpdate(Program& program)
    : Form(FormStyle{"Update Checker", {353, 53}, FormStyle::Frame::NoControlBox}.NotInTaskbar()), program_(program)
{
}

frmUpdate::~frmUpdate() = default;

void frmUpdate::CreateControls(QWidget& window)
{
    ui_ = std::make_unique<Ui>();
    window.setWindowFlags(window.windowFlags() | Qt::Tool);  // not in the task bar
    window.setFont(FontOf("MS UI Gothic", 9));

    ui_->lblMessage = new QLabel("最新版のSonveldをチェックしています...", &window);
    ui_->lblMessage->setGeometry(52, 8, 293, 13);
    ui_->lblMessage->setTextFormat(Qt::PlainText);

    ui_->Image1 = new QLabel(&window);
    ui_->Image1->setPixmap(QPixmap::fromImage(GlobePicture()));
    ui_->Image1->setGeometry(8, 8, 32, 32);
}

void frmUpdate::Form_Unload() { ui_.reset(); }

frmUpdate::Ui& frmUpdate::Controls()
{
    Load();
    return *ui_;
}

void frmUpdate::SetMessage(const QString& text)
{
    ui_->lblMessage->setText(text);
    ShowPendingDrawing();
}

void frmUpdate::CheckUpdate()
{
    Show();
    QElapsedTimer waited;
    waited.start();
    // A shown window may not be on screen yet; without this wait the first steps could pass
    // unseen. The 500 ms cap lets the check go on where exposure never comes.
    while (!Window().windowHandle()->isExposed() && waited.elapsed() < kExposeWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    ShowPendingDrawing();

    if (!FetchAndCompare())
        program_.platform.dialogs->MessageBox("アップデートチェックに失敗しました", platform::MsgButtons::OK,
                                              platform::MsgIcon::Information, platform::kProgramTitle);
    // After a yes to the offer the program has ended, and the form is left alone.
    if (program_.Ended())
        return;
    UnloadAtOnce();
}

bool frmUpdate::FetchAndCompare()
{
    platform::Internet* internet = program_.platform.internet;
    SetMessage("インターネット接続の準備をしています...");
    const HINTERNET session = InternetOpenA(internet, kAgent);
    SetMessage(QString::fromUtf8(SiteName) + "に接続中...");
    // The handles are not tested before use: a 0 simply goes into the next call, and
    // OfferedVersion judges whatever reply came in the end.
    const HINTERNET file = InternetOpenUrlA(internet, session, VersionFileUrl(), true);

    SetMessage("最新版をチェックしています...");
    std::string reply;
    char buffer[kReadSize];
    // A reply of 5000 bytes takes at least three rounds, as one read gives 2048 at most.
    while (const std::size_t count = InternetReadFile(internet, file, buffer, sizeof buffer))
        AppendReply(reply, buffer, count);

    SetMessage("ダウンロード完了...");
    if (file)
        InternetCloseHandle(internet, file);
    if (session)
        InternetCloseHandle(internet, session);

    const std::optional<float> offered = OfferedVersion(reply);
    if (!offered)
        return false;
    // An equal or lower offered version goes on to the closing message.
    if (OwnVersionNumber() < *offered) {
        const auto answer = program_.platform.dialogs->MessageBox(
            "新しいバージョンのSonveldを利用できます。\r\n今すぐダウンロードしますか？", platform::MsgButtons::YesNo,
            platform::MsgIcon::None, "アップデート");
        if (answer == platform::MsgResult::Yes) {
            ShellOpen(*program_.platform.shell, HomePageUrl);
            program_.End();
        }
        // A no counts as a finished check as well, so UpdateSchedule stores the time and the
        // question waits until the next check is due.
        return true;
    }
    SetMessage("利用可能な最新版はありません.");
    return true;
}

void UpdateSchedule(Program& program)
{
    platform::Platform& p = program.platform;
    const std::string lastCheck = p.settings->GetSetting(kLastCheckApp, kLastCheckSection, kLastCheckKey, "");
    if (!UpdateCheckDue(lastCheck, p.clock->Now()))
        return;
    program.Update().CheckUpdate();
    if (program.Ended())
        return;  // the user went for the new version: the next start checks again
    // Stored after a failed check too, since CheckUpdate reports nothing. The clock is read anew,
    // so a check begun at 23:59 and ended at 0:01 counts for the later day.
    p.settings->SaveSetting(kLastCheckApp, kLastCheckSection, kLastCheckKey, DateTimeText(p.clock->Now()));
}

}  // namespace sonveld

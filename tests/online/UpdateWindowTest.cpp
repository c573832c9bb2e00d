/*
 * Runs the update check through its window, with a real HTTP exchange against a server inside the
 * test. RedirectingInternet stands between the program and the real layer: it swaps the address,
 * notes each call with the text then on the window, and moves the fake clock. A test first calls
 * Serve or ServeAt, or sets the internet pointer to null, and then starts the check directly,
 * through the schedule or through the program's start. Results are read from the fake dialogs,
 * shell and settings.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "LoopbackServer.h"
#include "Program.h"
#include "common/Site.h"
#include "online/UpdateCheck.h"
#include "online/frmUpdate.h"
#include "platform/internet/Internet.h"
#include "recorder/frmNotice.h"
#include "support/Fakes.h"

namespace {

using online_tests::HttpReply;
using online_tests::LoopbackServer;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using sonveld::frmUpdate;
using testing_support::TestPlatform;

// Short limits, so that the case with the silent server ends soon instead of holding up the test
// run.
const platform::InternetTimeLimits kShortLimits{std::chrono::milliseconds(500), std::chrono::milliseconds(800)};
const char* const kFailure = "アップデートチェックに失敗しました";
const char* const kOffer = "新しいバージョンのSonveldを利用できます。\r\n今すぐダウンロードしますか？";

// The real layer with the built-in address sent to the test's server; every call is noted with
// the progress text the window shows at that moment.
class RedirectingInternet final : public platform::Internet {
public:
    RedirectingInternet(sonveld::Program& program, TestPlatform& fakes, std::string serverUrl)
        : program_(program), fakes_(fakes), serverUrl_(std::move(serverUrl)), real_(kShortLimits)
    {
    }
    std::vector<std::string> calls;
    // The address the program itself asked for, kept before it is replaced by the test server's.
    std::string askedUrl;
    // Becomes null by itself when the label is deleted, so a test can ask whether the last text
    // can still be read.
    QPointer<QLabel> label;

    platform::InternetHandle Open(const std::string& agent) override
    {
        Note("open " + agent);
        session_ = real_.Open(agent);
        return session_;
    }
    platform::InternetHandle OpenUrl(platform::InternetHandle session, const std::string& url, bool fromServer) override
    {
        askedUrl = url;
        Note(std::string("open url") + (fromServer ? " from the server" : ""));
        file_ = real_.OpenUrl(session, serverUrl_, fromServer);
        return file_;
    }
    std::size_t Read(platform::InternetHandle file, char* buffer, std::size_t size) override
    {
        // Only the first of several reads in a row is noted, because the number of reads depends
        // on how the data arrives. calls is not empty here, as the session and the address were
        // opened before.
        if (calls.back().rfind("read", 0) != 0)
            Note("read " + std::to_string(size));
        fakes_.clock.AdvanceSeconds(90);  // the check takes its time
        return real_.Read(file, buffer, size);
    }
    void CloseHandle(platform::InternetHandle handle) override
    {
        // The number of message boxes so far is noted with each close; 0 shows that the handle was
        // given back before the user was told anything.
        Note(std::string("close ") + (handle == file_ ? "file" : handle == session_ ? "session" : "?") +
             ", boxes " + std::to_string(fakes_.dialogs.boxes.size()));
        real_.CloseHandle(handle);
    }

private:
    void Note(const std::string& call)
    {
        // Controls() is asked only while the window is loaded; at other times the note says "(no
        // window)".
        label = program_.Update().IsLoaded() ? program_.Update().Controls().lblMessage : nullptr;
        calls.push_back(call + ": " + (label ? label->text().toStdString() : "(no window)"));
    }
    sonveld::Program& program_;
    TestPlatform& fakes_;
    std::string serverUrl_;
    platform::CurlInternet real_;
    platform::InternetHandle session_ = 0;
    platform::InternetHandle file_ = 0;
};

// Holds the program, the server and the internet layer of one test. The platform gets only a bare
// pointer to the layer, so the fixture must keep it alive for as long as a check may run. Another
// call to Serve replaces both server and layer, which lets one test go through many replies.
struct UpdateCheck : ::testing::Test {
    TestPlatform fakes;
    sonveld::Program program{fakes.platform};
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<RedirectingInternet> internet;

    void Serve(const std::string& rawReply, LoopbackServer::Mode mode = LoopbackServer::Mode::Answer)
    {
        server = std::make_unique<LoopbackServer>(rawReply, mode);
        ServeAt(server->Url("/sonveld.version"));
    }
    void ServeAt(const std::string& url)
    {
        internet = std::make_unique<RedirectingInternet>(program, fakes, url);
        fakes.platform.internet = internet.get();
    }
    std::string LastCheck()
    {
        return fakes.settings->GetSetting("SONVELD", "UPDATE", "LASTCHECK", "(none)");
    }
};

TEST_F(UpdateCheck, TheWindowHasNoCloseBoxAndShowsTheDesignText)
{
    QWidget& window = program.Update().Window();
    EXPECT_EQ(window.windowTitle(), "Update Checker");
    EXPECT_EQ(window.size(), QSize(353, 53));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowSystemMenuHint);
    // Qt::Tool consists of several bits, some shared with other window types, so the whole mask is
    // compared and not just tested for non-zero.
    EXPECT_EQ(window.windowFlags() & Qt::Tool, Qt::Tool);  // not in the task bar
    auto& ui = program.Update().Controls();
    EXPECT_EQ(ui.lblMessage->geometry(), QRect(52, 8, 293, 13));
    EXPECT_EQ(ui.lblMessage->text(), "最新版のSonveldをチェックしています...");
    EXPECT_EQ(ui.Image1->geometry(), QRect(8, 8, 32, 32));
    EXPECT_EQ(ui.Image1->pixmap().size(), QSize(32, 32));
    // The window refuses to close, so it is still loaded afterwards; only the check itself takes
    // it away.
    window.close();  // as the desktop's close key would
    EXPECT_TRUE(program.Update().IsLoaded());
}

TEST_F(UpdateCheck, StepsShowTheirTextsAndCloseBothHandlesBeforeTheReplyCounts)
{
    Serve(HttpReply("FORMAT0\r\n1.24\r\n"));
    fakes.clock.now = {2007, 3, 4, 9, 0, 0, 0};
    sonveld::UpdateSchedule(program);

    const std::string site = sonveld::SiteName;
    // The order is part of the test: the session is opened before the address, and the file is
    // closed before the session. Each text must already be on the window when the call it belongs
    // to begins.
    const std::vector<std::string> expected = {
        "open SonveldUpdate: インターネット接続の準備をしています...",
        "open url from the server: " + site + "に接続中...",
        "read 2048: 最新版をチェックしています...",
        "close file, boxes 0: ダウンロード完了...",
        "close session, boxes 0: ダウンロード完了...",
    };
    EXPECT_EQ(internet->calls, expected);
    EXPECT_EQ(internet->askedUrl, sonveld::VersionFileUrl());
    ASSERT_TRUE(internet->label);  // the window is gone, its label not yet deleted
    EXPECT_EQ(internet->label->text(), "利用可能な最新版はありません.");
    EXPECT_FALSE(program.Update().IsLoaded());
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
    // The time stored is taken when the check has returned.
    EXPECT_EQ(LastCheck(), sonveld::DateTimeText(fakes.clock.now));
    // The clock started at 9:00:00 and one read moves it to 9:01:30. The minute shows that the
    // clock did move, so the stored time above cannot be that of the start.
    EXPECT_NE(fakes.clock.now.minute, 0);
}

TEST_F(UpdateCheck, EachReplyEndsInItsOwnWay)
{
    enum Outcome { Quiet, Offer, Failure };
    struct Case {
        const char* name;
        std::string reply;
        LoopbackServer::Mode mode;
        Outcome outcome;
    };
    const auto answer = LoopbackServer::Mode::Answer;
    // Quiet covers an equal version and any reply whose first line is not FORMAT0. The 404 page is
    // judged by its text like any other reply, not by its status. Failure needs a right first line
    // without a usable number, or no text at all.
    const Case cases[] = {
        {"own version", HttpReply("FORMAT0\r\n1.24\r\n"), answer, Quiet},
        {"newer version", HttpReply("FORMAT0\r\n1.25\r\n"), answer, Offer},
        {"other letter case", HttpReply("format0\r\n1.25\r\n"), answer, Quiet},
        {"LF line ends", HttpReply("FORMAT0\n1.25\n"), answer, Quiet},
        {"an error page", HttpReply("<html>gone</html>", "404 Not Found"), answer, Quiet},
        {"a single line", HttpReply("FORMAT0"), answer, Failure},
        {"an empty line 2", HttpReply("FORMAT0\r\n\r\n"), answer, Failure},
        {"line 2 no number", HttpReply("FORMAT0\r\nlatest\r\n"), answer, Failure},
        {"an empty reply", HttpReply(""), answer, Failure},
        {"a server that never answers", "", LoopbackServer::Mode::Silent, Failure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.dialogs.boxes.clear();
        // The offer is answered with No, so no case may open the home page or end the program,
        // which is checked for every row.
        fakes.dialogs.boxAnswers = {MsgResult::No};
        Serve(c.reply, c.mode);
        program.Update().CheckUpdate();
        EXPECT_FALSE(program.Update().IsLoaded());
        EXPECT_FALSE(program.Ended());
        if (c.outcome == Quiet) {
            EXPECT_TRUE(fakes.dialogs.boxes.empty());
            continue;
        }
        ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
        const auto& box = fakes.dialogs.boxes[0];
        if (c.outcome == Offer) {
            EXPECT_EQ(box.text, kOffer);
            EXPECT_EQ(box.buttons, MsgButtons::YesNo);
            EXPECT_EQ(box.icon, MsgIcon::None);
            EXPECT_EQ(box.title, "アップデート");
        } else {
            EXPECT_EQ(box.text, kFailure);
            EXPECT_EQ(box.buttons, MsgButtons::OK);
            EXPECT_EQ(box.icon, MsgIcon::Information);
            EXPECT_EQ(box.title, "Sonveld");
        }
    }
    EXPECT_TRUE(fakes.shell.opened.empty());
}

TEST_F(UpdateCheck, NoServerOrNoLibraryGivesTheFailureOnceAndTheDateIsStored)
{
    fakes.clock.now = {2007, 3, 4, 9, 0, 0, 0};
    ServeAt("http://127.0.0.1:" + std::to_string(online_tests::ClosedPort()) + "/sonveld.version");
    // Nothing is stored yet, so the check is due at once. It fails, and the date is stored all the
    // same, which keeps the failure from coming back at every start.
    sonveld::UpdateSchedule(program);
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_EQ(fakes.dialogs.boxes[0].text, kFailure);
    EXPECT_EQ(LastCheck(), sonveld::DateTimeText(fakes.clock.now));
    // From 4 to 6 March is two days, so no check runs; the 7th is the third day. The boxes are not
    // cleared in between, so the counts add up.
    fakes.clock.now.day = 6;
    sonveld::UpdateSchedule(program);
    EXPECT_EQ(fakes.dialogs.boxes.size(), 1u) << "no check within three calendar days";

    fakes.platform.internet = nullptr;  // the library could not be loaded
    fakes.clock.now.day = 7;
    sonveld::UpdateSchedule(program);
    ASSERT_EQ(fakes.dialogs.boxes.size(), 2u);
    EXPECT_EQ(fakes.dialogs.boxes[1].text, kFailure);
    EXPECT_EQ(LastCheck(), sonveld::DateTimeText(fakes.clock.now));
}

TEST_F(UpdateCheck, YesOpensTheHomePageAndEndsTheProgramBeforeTheNotice)
{
    Serve(HttpReply("FORMAT0\r\n1.25\r\n"));
    fakes.dialogs.boxAnswers = {MsgResult::Yes};
    // Start() returns false when the program has ended during the check. The date is stored only
    // after a check that lets the program go on, so here it stays unset.
    EXPECT_FALSE(program.Start());
    EXPECT_TRUE(program.Ended());
    EXPECT_EQ(fakes.shell.opened, std::vector<std::string>{sonveld::HomePageUrl});
    EXPECT_FALSE(program.Notice().IsLoaded());
    EXPECT_FALSE(program.Update().IsLoaded());
    EXPECT_EQ(LastCheck(), "(none)") << "the next start checks again";
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
}

TEST_F(UpdateCheck, NoClosesTheWindowStoresTheDateAndShowsTheNotice)
{
    Serve(HttpReply("FORMAT0\r\n1.25\r\n"));
    fakes.dialogs.boxAnswers = {MsgResult::No};
    EXPECT_TRUE(program.Start());
    EXPECT_TRUE(program.Notice().Window().isVisible());
    EXPECT_FALSE(program.Update().IsLoaded());
    EXPECT_TRUE(fakes.shell.opened.empty());
    EXPECT_EQ(LastCheck(), sonveld::DateTimeText(fakes.clock.now));
    ASSERT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_EQ(fakes.dialogs.boxes[0].text, kOffer);
}

TEST_F(UpdateCheck, TheNoticeRunsTheScheduleOnlyWhenACheckIsDue)
{
    fakes.platform.internet = nullptr;  // a check that runs ends in the failure box
    fakes.clock.now = {2007, 3, 3, 10, 0, 0, 0};
    // The names are written in another letter case than LastCheck reads them in. If the case
    // mattered, the program would find no date, run the check and show the failure box.
    fakes.settings->SaveSetting("Sonveld", "update", "lastcheck", sonveld::DateTimeText({2007, 3, 1, 23, 59, 0, 0}));
    EXPECT_TRUE(program.Start());
    EXPECT_TRUE(fakes.dialogs.boxes.empty());
    program.Notice().Unload();

    // Two midnights lie between 1 March 23:59 and the 3rd, and three by the 4th, so only this
    // second start checks.
    fakes.clock.now.day = 4;
    EXPECT_TRUE(program.Start());
    EXPECT_EQ(fakes.dialogs.boxes.size(), 1u);
    EXPECT_EQ(LastCheck(), sonveld::DateTimeText(fakes.clock.now));
}

}  // namespace

// The main of every test program: a QApplication on the offscreen platform (unless the test's
// environment names another), with a private configuration and runtime folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

#include "platform/toolkit/Application.h"

namespace {

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform says these for every window it cannot place; they tell nothing about the program.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains("propagateSizeHints") && !message.contains("does not support raise()"))
        defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING"})
        unsetenv(name);
    QTemporaryDir home;
    setenv("XDG_CONFIG_HOME", QDir(home.path()).filePath("config").toLocal8Bit().constData(), 1);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir(home.path()).filePath("runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 1);
    }
    defaultHandler = qInstallMessageHandler(QuietOffscreen);
    QApplication app(argc, argv);
    platform::toolkit::SetUpApplication(app);
    return RUN_ALL_TESTS();
}

/*
 * Sets up the Qt application's translation, font substitutes and quit rule, and offers a way to
 * run waiting events.
 */
#include "platform/toolkit/Application.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform::toolkit {

void SetUpApplication(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (translator->load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);

    const QStringList gothic{"IPAPGothic", "IPAGothic", "VL PGothic", "Noto Sans CJK JP"};
    for (const char* name : {"MS UI Gothic", "ＭＳ Ｐゴシック", "MS PGothic", "ＭＳ ゴシック", "MS Gothic"})
        QFont::insertSubstitutions(QString::fromUtf8(name), gothic);
    QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "DejaVu Serif"});

    // Closing or hiding the last window must not end the event loop, since a form may unload
    // before the next one loads.
    app.setQuitOnLastWindowClosed(false);
}

void DoEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace platform::toolkit

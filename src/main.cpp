#include <QApplication>

#include "platform/toolkit/Application.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::toolkit::SetUpApplication(app);
    return 0;
}

#include "app/windowcommand.h"

#include "app/mainform.h"
#include "app/singleinstance.h"
#include "project/globals.h"
#include "startup/settings.h"
#include "startup/startup.h"
#include "widgets/programstyle.h"
#include "widgets/quitafterfirstpaint.h"
#include "widgets/userdialogs.h"

#include <QApplication>
#include <QFileInfo>

using namespace Qt::StringLiterals;

int RunWindowCommand(const QString &projectFile)
{
    // Tests run several programs at once, each under a name of its own.
    const QString instanceName = qEnvironmentVariableIsSet("KVP_INSTANCE_NAME")
                                     ? qEnvironmentVariable("KVP_INSTANCE_NAME")
                                     : TSingleInstance::DefaultName();
    TSingleInstance instance(instanceName);
    // A second start hands its file to the running window, which comes to the front.
    if (instance.AskRunningInstanceToRaise(
            projectFile.isEmpty() ? QString() : QFileInfo(projectFile).absoluteFilePath()))
        return 0;
    instance.Listen();

    TStartup startup = StartupFromApplication();
    startup.arguments.clear();
    if (!projectFile.isEmpty())
        startup.arguments << QFileInfo(projectFile).absoluteFilePath();
    InitGlobals(startup);
    LoadSettings();

    QApplication::setStyle(new TProgramStyle);
    TDesktopDialogs dialogs;
    TMainForm window(dialogs);
    QObject::connect(&instance, &TSingleInstance::raiseRequested, &window, [&window] {
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window.show();
        window.raise();
        window.activateWindow();
    });
    QObject::connect(&instance, &TSingleInstance::openRequested, &window,
                     &TMainForm::OpenRequestedProject);
    TQuitAfterFirstPaint benchmark(&window);
    if (qEnvironmentVariableIsSet("KVP_QUIT_AFTER_FIRST_PAINT"))
        qApp->installEventFilter(&benchmark);
    window.show();
    return qApp->exec();
}

#include "shell/StartUp.h"

#include "platform/StageView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

namespace {

// The app's configuration, under the art folder. The folder is fontconfig's root for the run
// (FONTCONFIG_SYSROOT): with the file alone fontconfig still reads every description in the
// system's folder of optional configurations, most of the 3.5 ms its start took here.
constexpr const char *kOwnConfig = "/fonts/fonts.conf";
constexpr const char *kConfigVariables[] = {"FONTCONFIG_FILE", "FONTCONFIG_PATH",
                                            "FONTCONFIG_SYSROOT"};

bool g_ownConfigTaken = false;

} // namespace

void afterFirstFrame(const tl::StageView &view, QObject *context, std::function<void()> work) {
    QObject::connect(&view, &tl::StageView::framePainted, context, std::move(work),
                     Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

bool useOwnFontConfig(const QString &assetRoot) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    for (const char *name : kConfigVariables) {
        if (qEnvironmentVariableIsSet(name))
            return false;
    }
    const QString root = QFileInfo(assetRoot).absoluteFilePath();
    if (!QFileInfo(root + QLatin1String(kOwnConfig)).isFile())
        return false;
    qputenv("FONTCONFIG_SYSROOT", QFile::encodeName(QDir::cleanPath(root)));
    qputenv("FONTCONFIG_FILE", kOwnConfig);
    g_ownConfigTaken = true;
    return true;
#else
    Q_UNUSED(assetRoot);
    return false;
#endif
}

void leaveFontConfigToChildren() {
    if (!g_ownConfigTaken)
        return;
    qunsetenv("FONTCONFIG_SYSROOT");
    qunsetenv("FONTCONFIG_FILE");
    g_ownConfigTaken = false;
}

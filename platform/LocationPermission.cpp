#include "platform/LocationPermission.h"

#include <QtGlobal>
// From Qt 6.5 on, where Qt was built with its permissions API (Qt's own Android and iOS builds
// are).
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#if QT_CONFIG(permissions)
#define TESSALINE_ASKS_FOR_LOCATION 1
#include <QCoreApplication>
#include <QPermissions>
#endif
#endif

namespace tl {

void GrantedLocationPermission::request(QObject *context, Answer answer) {
    if (context && answer)
        answer(true);
}

void SystemLocationPermission::request(QObject *context, Answer answer) {
    if (!context || !answer)
        return;
#ifdef TESSALINE_ASKS_FOR_LOCATION
    QLocationPermission permission;
    permission.setAccuracy(QLocationPermission::Precise);
    permission.setAvailability(QLocationPermission::WhenInUse);
    switch (qApp->checkPermission(permission)) {
    case Qt::PermissionStatus::Granted:
        answer(true);
        return;
    case Qt::PermissionStatus::Denied:
        answer(false);
        return;
    case Qt::PermissionStatus::Undetermined:
        break;
    }
    qApp->requestPermission(permission, context, [answer](const QPermission &asked) {
        answer(asked.status() == Qt::PermissionStatus::Granted);
    });
#else
    answer(true);
#endif
}

} // namespace tl

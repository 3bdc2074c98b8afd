#include "platform/LocationPermission.h"

#include <QtGlobal>
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#include <QCoreApplication>
#include <QPermissions>
#endif

namespace tl {

void GrantedLocationPermission::request(QObject *context, Answer answer) {
    if (context && answer)
        answer(true);
}

void SystemLocationPermission::request(QObject *context, Answer answer) {
    if (!context || !answer)
        return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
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

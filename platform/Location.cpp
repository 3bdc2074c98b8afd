#include "platform/Location.h"

#include <QGeoPositionInfoSource>
#include <QTimer>

namespace tl {

FixedLocationSource::FixedLocationSource(double latitude, double longitude, QObject *parent)
    : LocationSource(parent)
    , m_latitude(latitude)
    , m_longitude(longitude) {}

void FixedLocationSource::start() {
    QTimer::singleShot(0, this, [this] { inject(m_latitude, m_longitude); });
}

SystemLocationSource::SystemLocationSource(const QString &nmeaFile, QObject *parent)
    : LocationSource(parent) {
    if (nmeaFile.isEmpty())
        m_source = QGeoPositionInfoSource::createDefaultSource(this);
    else
        m_source = QGeoPositionInfoSource::createSource(
            QStringLiteral("nmea"), {{QStringLiteral("nmea.source"), nmeaFile}}, this);
    if (!m_source)
        return;
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this,
            [this](const QGeoPositionInfo &info) {
                if (info.isValid())
                    emit position(info.coordinate().latitude(), info.coordinate().longitude());
            });
    connect(m_source, &QGeoPositionInfoSource::errorOccurred, this,
            [this](QGeoPositionInfoSource::Error e) {
                static const char *const names[] = {"Access denied", "Location source closed",
                                                    "Unknown location source", "No error",
                                                    "Position update timed out"};
                const int code = int(e);
                emit error(code, code >= 0 && code < 5 ? QString::fromLatin1(names[code])
                                                       : QStringLiteral("Location error"));
            });
}

void SystemLocationSource::start() {
    if (m_source)
        m_source->startUpdates();
}

} // namespace tl

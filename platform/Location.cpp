#include "platform/Location.h"

#include "platform/StageView.h"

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

namespace {
constexpr const char *kNmea = "nmea";
} // namespace

SystemLocationSource::SystemLocationSource(const QString &nmeaFile, const StageView *firstFrameOf,
                                           QObject *parent)
    : LocationSource(parent)
    , m_nmeaFile(nmeaFile)
    , m_waitingForFrame(firstFrameOf != nullptr) {
    if (!firstFrameOf)
        return;
    // Queued: the paint signals before its flush, and the flush must not wait for this.
    connect(
        firstFrameOf, &StageView::framePainted, this,
        [this] {
            m_waitingForFrame = false;
            if (m_wanted)
                startNow();
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

bool SystemLocationSource::available() const {
    const QStringList sources = QGeoPositionInfoSource::availableSources();
    return m_nmeaFile.isEmpty() ? !sources.isEmpty() : sources.contains(QLatin1String(kNmea));
}

void SystemLocationSource::start() {
    m_wanted = true;
    if (!m_waitingForFrame)
        startNow();
}

void SystemLocationSource::startNow() {
    if (m_source)
        return;
    if (m_nmeaFile.isEmpty())
        m_source = QGeoPositionInfoSource::createDefaultSource(this);
    else
        m_source = QGeoPositionInfoSource::createSource(
            QLatin1String(kNmea), {{QStringLiteral("nmea.source"), m_nmeaFile}}, this);
    if (!m_source) {
        emit error(int(QGeoPositionInfoSource::UnknownSourceError),
                   QStringLiteral("Unknown location source"));
        return;
    }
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
    m_source->startUpdates();
}

} // namespace tl

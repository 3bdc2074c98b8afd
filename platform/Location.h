#pragma once

#include <QGeoPositionInfoSource>
#include <QObject>
#include <QPointer>

namespace tl {

class StageView;

// Where position and error events come from. The app listens to one source for its whole
// run; tests and the script mode inject events, the simulator replays or fixes a position,
// a device asks the system.
class LocationSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start() {}

    // Delivers events as if they came from the system (tests, script mode, simulator).
    void inject(double latitude, double longitude) { emit position(latitude, longitude); }
    void injectError(int code, const QString &message) { emit error(code, message); }

signals:
    void position(double latitude, double longitude);
    void error(int code, const QString &message);
};

// A source that delivers one fixed position once the app has started.
class FixedLocationSource : public LocationSource {
    Q_OBJECT
public:
    FixedLocationSource(double latitude, double longitude, QObject *parent = nullptr);
    void start() override;

private:
    double m_latitude;
    double m_longitude;
};

// The system's positioning (QtPositioning): its default source on a device, or an NMEA file
// replayed in the desktop simulator. Qt's source, and the positioning plugin behind it, are
// made when it starts, not before; given a window, it starts only once that window has
// painted its first frame and flushed it: the first frame needs no position.
class SystemLocationSource : public LocationSource {
    Q_OBJECT
public:
    // nmeaFile empty: the system's default source. firstFrameOf null: no frame to wait for.
    explicit SystemLocationSource(const QString &nmeaFile = {},
                                  const StageView *firstFrameOf = nullptr,
                                  QObject *parent = nullptr);
    void start() override;
    // Whether Qt lists a source of the kind asked for (read from its plugins' descriptions,
    // without loading one).
    bool available() const;
    // Whether Qt's source has been made and asked for updates.
    bool running() const { return m_source != nullptr; }

private:
    void startNow();

    QString m_nmeaFile;
    bool m_waitingForFrame = false; // a window was given whose first frame has not been flushed
    bool m_wanted = false;          // start() was called
    QPointer<QGeoPositionInfoSource> m_source;
};

} // namespace tl

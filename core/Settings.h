#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <stdexcept>

// The brand's values that ship with the app in one settings file: contact addresses, the
// atelier's phone, address and position, the map service, and the nine news links.
struct Settings {
    QString phoneCountryCode; // digits, without the plus sign
    QString phoneNumber;      // nine digits
    QString web;              // host, no scheme
    QString facebook;         // host and path, no scheme
    QString instagram;        // host and path, no scheme
    QString email;
    QString addressStreet;
    QString addressPostcode; // four digits, a hyphen, three digits
    QString addressTown;
    double atelierLatitude = 0;
    double atelierLongitude = 0;
    QString mapHost;              // host, no scheme
    QMap<int, QString> newsLinks; // by news list position

    // "253 123 456"
    QString phoneShown() const;
    // "+351 253 123 456"
    QString phoneShownInternational() const;
    // "tel:+351253123456"
    QString phoneUrl() const;

    // Reads and checks a settings file, which must hold an http(s) link for each news list
    // position of `linkPositions` (the news list knows which entries open one); throws
    // SettingsError naming the key at fault.
    static Settings load(const QString &path, const QList<int> &linkPositions);
    static Settings parse(const QByteArray &json, const QString &path,
                          const QList<int> &linkPositions);
};

class SettingsError : public std::runtime_error {
public:
    SettingsError(const QString &path, const QString &key, const QString &expected);
    QString key() const { return m_key; }
    QString message() const { return QString::fromStdString(what()); }

private:
    QString m_key;
};

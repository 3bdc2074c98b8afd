#pragma once

#include "platform/Result.h"

#include <QList>
#include <QMap>
#include <QString>
#include <stdexcept>

// What is wrong with a settings file: the key at fault ("(file)" for the file as a whole) and
// one line for the user that names the file, the key and what it must be.
struct BadSetting {
    QString key;
    QString message;
};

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
    // position of `linkPositions` (the news list knows which entries open one); fails naming
    // the first key at fault.
    static tl::Result<Settings, BadSetting> read(const QString &path,
                                                 const QList<int> &linkPositions);
    static tl::Result<Settings, BadSetting> fromJson(const QByteArray &json, const QString &path,
                                                     const QList<int> &linkPositions);
};

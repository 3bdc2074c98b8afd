#pragma once

#include <QList>
#include <QSize>
#include <QString>

// A screen the figures are taken on, as the phones and the tablet people hold draw: the
// window's size in logical pixels (the app's --screen) and the device pixels per logical pixel
// (QT_SCALE_FACTOR, as the phone's own ratio). Every figure is taken at each of them.
struct BenchScreen {
    QString key;   // names it in reports, baselines and on the command line
    QSize logical; // logical pixels
    double ratio;  // device pixels per logical pixel
    QString label; // how the tables name it

    // The window's device pixels, as Qt rounds them.
    QSize devicePixels() const;
    // The app's --screen value.
    QString screenArgument() const;
    // QT_SCALE_FACTOR's value.
    QString ratioArgument() const;

    // Every screen measured, the reference one first.
    static const QList<BenchScreen> &all();
    // The screen of this key; null if none.
    static const BenchScreen *find(const QString &key);
    // The reference screen, the one reports that name none were taken on.
    static const BenchScreen &reference();
};

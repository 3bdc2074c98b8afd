#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

// Catches every URL the app hands to the system (tel, mailto, http, https) before anything
// is launched.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    UrlRecorder();
    ~UrlRecorder() override;

    QStringList urls;

public slots:
    void handle(const QUrl &url);
};

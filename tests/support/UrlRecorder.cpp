#include "tests/support/UrlRecorder.h"

#include <QDesktopServices>

namespace {
const char *const kSchemes[] = {"tel", "mailto", "http", "https"};
}

UrlRecorder::UrlRecorder() {
    for (const char *scheme : kSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "handle");
}

UrlRecorder::~UrlRecorder() {
    for (const char *scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void UrlRecorder::handle(const QUrl &url) {
    urls.append(url.toString());
}

#include "platform/SafeArea.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cmath>

#if QT_VERSION < QT_VERSION_CHECK(6, 9, 0) && defined(TESSALINE_PLATFORM_SAFE_AREA)
#include <qpa/qplatformwindow.h>
#endif

namespace tl {

QPainterPath Glass::hidden(QSizeF size) const {
    // Path operations turn curves into lines a fraction of a unit off the arc: done on a finer
    // grid, the outline stays within a small part of a pixel of the true corners.
    constexpr double kFiner = 64;
    const QTransform finer = QTransform::fromScale(kFiner, kFiner);
    const QRectF screen(QPointF(0, 0), size * kFiner);
    QPainterPath shown;
    shown.addRoundedRect(screen, cornerRadius * kFiner, cornerRadius * kFiner);
    QPainterPath whole;
    whole.addRect(screen);
    QPainterPath out = whole.subtracted(shown);
    if (!cutOut.isEmpty())
        out = out.united(finer.map(cutOut).intersected(whole));
    return finer.inverted().map(out.simplified());
}

QMarginsF Glass::safeMargins() const {
    QMarginsF margins = insets;
    const double r = cornerRadius;
    // A corner of the rectangle `side` from one edge and `end` from the other lies outside
    // the rounded corner unless it stands this far from the end edge. A corner no deeper out
    // than a fringe of the radius (an iPhone's safe area at its bottom corners) is clear.
    constexpr double kFringeOfRadius = 0.02;
    const auto clear = [r](double side, double end) {
        if (side >= r || end >= r || std::hypot(r - side, r - end) - r <= kFringeOfRadius * r)
            return end;
        return r - std::sqrt(r * r - (r - side) * (r - side));
    };
    margins.setTop(qMax(clear(insets.left(), insets.top()), clear(insets.right(), insets.top())));
    margins.setBottom(
        qMax(clear(insets.left(), insets.bottom()), clear(insets.right(), insets.bottom())));
    return margins;
}

bool Glass::operator==(const Glass &other) const {
    return insets == other.insets && cornerRadius == other.cornerRadius && cutOut == other.cutOut;
}

SystemSafeArea::SystemSafeArea(QWidget *widget, QObject *parent)
    : SafeArea(parent)
    , m_widget(widget) {
    // Qt's widgets keep their contents out of the safe area by themselves; the stage lays
    // its content out in it instead, and its backgrounds fill the rest.
    widget->setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
    widget->installEventFilter(this);
    follow();
    read();
}

void SystemSafeArea::follow() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)
    if (m_followsWindow || !m_widget || !m_widget->windowHandle())
        return;
    connect(m_widget->windowHandle(), &QWindow::safeAreaMarginsChanged, this,
            &SystemSafeArea::read);
    m_followsWindow = true;
#endif
}

bool SystemSafeArea::eventFilter(QObject *watched, QEvent *event) {
    // Before Qt 6.9 a change of the platform's margins reaches the window's widget as a
    // change of its contents rectangle; a turn or a new size as a resize.
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Resize:
    case QEvent::ContentsRectChange:
    case QEvent::WinIdChange:
        follow();
        read();
        break;
    default:
        break;
    }
    return SafeArea::eventFilter(watched, event);
}

void SystemSafeArea::read() {
    QMarginsF margins;
    QWindow *window = m_widget ? m_widget->windowHandle() : nullptr;
#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)
    if (window)
        margins = QMarginsF(window->safeAreaMargins());
#elif defined(TESSALINE_PLATFORM_SAFE_AREA)
    if (window && window->handle()) {
        // The platform window's pixels are its own; Qt's scaling (QT_SCALE_FACTOR) stands
        // between them and the window's logical pixels.
        const QPlatformWindow *platform = window->handle();
        const double scaling = platform->devicePixelRatio() > 0
                                   ? window->devicePixelRatio() / platform->devicePixelRatio()
                                   : 1.0;
        margins = QMarginsF(platform->safeAreaMargins()) / scaling;
    }
#else
    Q_UNUSED(window);
#endif
    if (margins == m_glass.insets)
        return;
    m_glass.insets = margins;
    emit changed();
}

SimulatedSafeArea::SimulatedSafeArea(const Glass &glass, bool drawn, QObject *parent)
    : SafeArea(parent)
    , m_glass(glass)
    , m_drawn(drawn) {}

void SimulatedSafeArea::setGlass(const Glass &glass) {
    if (glass == m_glass)
        return;
    m_glass = glass;
    emit changed();
}

} // namespace tl

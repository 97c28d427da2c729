/*
 * Draws an SVG that QSvgRenderer has parsed, scaled at paint time. A new picture reaches the
 * renderer only after a throwaway one has loaded it.
 */
#include "diagram_view.h"

#include <QPainter>
#include <QSvgRenderer>

namespace lorimel {

DiagramView::DiagramView(QWidget* parent) : QWidget(parent), renderer_(new QSvgRenderer(this)) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

bool DiagramView::show(const QByteArray& svg) {
    // Loading straight into renderer_ would lose the shown picture when the new data is bad.
    QSvgRenderer candidate;
    if (!candidate.load(svg))
        return false;
    renderer_->load(svg);
    update();
    return true;
}

QSize DiagramView::sizeHint() const {
    return renderer_->isValid() ? renderer_->defaultSize().boundedTo(QSize(900, 700))
                                : QSize(480, 360);
}

void DiagramView::paintEvent(QPaintEvent*) {
    if (!renderer_->isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QSizeF size = renderer_->defaultSize();
    // Leaves a margin: a 200x100 picture in a 1000x1000 widget becomes 960x480.
    size.scale(QSizeF(width(), height()) * 0.96, Qt::KeepAspectRatio);
    const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                        size.height());
    renderer_->render(&painter, target);
}

} // namespace lorimel

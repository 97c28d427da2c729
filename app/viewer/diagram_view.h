#pragma once

#include <QWidget>

class QSvgRenderer;

namespace lorimel {

// Paints an SVG picture as large as the widget allows, keeping its proportions and centred.
class DiagramView : public QWidget {
    Q_OBJECT
public:
    explicit DiagramView(QWidget* parent = nullptr);

    // Shows the picture; false (and the previous picture kept) when Qt SVG cannot read it.
    bool show(const QByteArray& svg);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* renderer_;
};

} // namespace lorimel

#include "plot_chart.h"

#include "plots/plot_series.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QColor>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace lorimel {

namespace {

QString text(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The colours of the curves in order, those of Qt Charts' light theme: set on each curve and
// its continuation, so that the theme, which gives every line of the chart the next colour,
// continuations and the axis included, cannot shift them between the two plots.
constexpr std::array<QRgb, 5> curveColours{0x209fdf, 0x99ca53, 0xf6a625, 0x6d5fd5, 0xbf593e};

} // namespace

void replaceChart(QChartView& view, QChart* chart) {
    QChart* old = view.chart();
    view.setChart(chart);
    delete old;
}

QChart* makePlotChart(const PlotData& data, const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* xAxis = new QValueAxis;
    auto* yAxis = new QValueAxis;
    xAxis->setTitleText(text(data.xTitle));
    yAxis->setTitleText(text(data.yTitle));
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    const bool reciprocal = data.xTitle.starts_with("1/");
    double xLow = reciprocal ? 0 : INFINITY, xHigh = -INFINITY;
    double yLow = 0, yHigh = -INFINITY;
    for (std::size_t index = 0; index < data.series.size(); ++index) {
        const PlotSeries& series = data.series[index];
        auto* line = new QLineSeries;
        line->setName(text(series.label));
        auto take = [&](QLineSeries* to, double x, double y) {
            to->append(x, y);
            xLow = std::min(xLow, x);
            xHigh = std::max(xHigh, x);
            yLow = std::min(yLow, y);
            yHigh = std::max(yHigh, y);
        };
        for (const auto& [x, y] : series.points)
            take(line, x, y);
        chart->addSeries(line);
        line->attachAxis(xAxis);
        line->attachAxis(yAxis);
        QPen curvePen = line->pen();
        curvePen.setColor(QColor(curveColours[index % curveColours.size()]));
        line->setPen(curvePen);
        if (series.continuation.empty())
            continue;
        auto* continued = new QLineSeries;
        for (const auto& [x, y] : series.continuation)
            take(continued, x, y);
        chart->addSeries(continued);
        continued->attachAxis(xAxis);
        continued->attachAxis(yAxis);
        QPen dashed = curvePen;
        dashed.setStyle(Qt::DashLine);
        continued->setPen(dashed);
        chart->legend()->markers(continued).front()->setVisible(false);
    }
    if (std::isfinite(xHigh)) {
        xAxis->setRange(xLow, xHigh);
        yAxis->setRange(yLow, yHigh * 1.05);
        xAxis->applyNiceNumbers();
        yAxis->applyNiceNumbers();
    }
    chart->legend()->setVisible(data.series.size() > 1);
    if (reciprocal) {
        // The vertical axis itself, where 1/[A] = 0, for judging where the lines meet.
        auto* axisLine = new QLineSeries;
        axisLine->append(0, yLow);
        axisLine->append(0, yHigh * 1.05);
        axisLine->setPen(QPen(Qt::black, 1));
        chart->addSeries(axisLine);
        axisLine->attachAxis(xAxis);
        axisLine->attachAxis(yAxis);
        chart->legend()->markers(axisLine).front()->setVisible(false);
    }
    chart->legend()->setAlignment(Qt::AlignRight);
    return chart;
}

QByteArray renderScene(QGraphicsScene& scene, QSize size, const QString& title, bool svg) {
    const QRectF area(QPointF(0, 0), QSizeF(size));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        // The generator writes the title into the SVG's <title> as it is: '&' and '<' would
        // end the text there, so they are escaped ('>' and quotes may stand as they are).
        QString escaped = title;
        escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
            .replace(QLatin1Char('<'), QStringLiteral("&lt;"));
        generator.setTitle(escaped);
        QPainter painter(&generator);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, area, area);
    } else {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            scene.render(&painter, area, area);
        }
        image.save(&buffer, "PNG");
    }
    return buffer.data();
}

QByteArray renderPlotPicture(const PlotData& data, const QString& title, bool svg) {
    const QSize size(800, 560);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    // The chart drawn from a scene of its own: its layout follows its geometry once the
    // pending layout requests have run.
    QGraphicsScene scene;
    QChart* chart = makePlotChart(data, title);
    scene.addItem(chart);
    scene.setSceneRect(area);
    chart->setGeometry(area);
    chart->setBackgroundRoundness(0);
    QCoreApplication::sendPostedEvents();
    chart->layout()->activate();
    return renderScene(scene, size, title, svg);
}

std::string namedSteps(std::string_view selection, const std::vector<std::string>& stateNames) {
    if (stateNames.empty() || selection.find(':') == std::string_view::npos)
        return std::string(selection);
    // The name of a state field, or nothing where it is not a state the file names.
    auto name = [&](std::string_view field) -> const std::string* {
        std::size_t state = 0;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), state);
        if (field.empty() || error != std::errc() || end != field.data() + field.size() ||
            state < 1 || state > stateNames.size())
            return nullptr;
        return &stateNames[state - 1];
    };
    std::string forms;
    for (std::size_t start = 0; start <= selection.size();) {
        const std::size_t comma = std::min(selection.find(',', start), selection.size());
        const std::string_view step = selection.substr(start, comma - start);
        const std::size_t colon = step.find(':');
        const std::string* from =
            colon == std::string_view::npos ? nullptr : name(step.substr(0, colon));
        const std::string* to = from ? name(step.substr(colon + 1)) : nullptr;
        if (!to)
            return std::string(selection);
        forms.append(forms.empty() ? "" : ", ").append(*from).append(" -> ").append(*to);
        start = comma + 1;
    }
    std::string named(selection);
    named.append(" (").append(forms).append(")");
    return named;
}

} // namespace lorimel

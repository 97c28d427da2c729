#pragma once

// The SVG that Graphviz writes for a diagram, read back by its ids, classes and texts.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lorimel {

using Arrow = std::pair<std::int32_t, std::int32_t>;

// What the SVG shows, read back by its ids, classes and texts.
struct SvgContent {
    std::map<std::int32_t, std::string> nodeClasses;            // state -> class attribute
    std::map<std::int32_t, std::vector<std::string>> nodeTexts; // state -> its label's lines
    std::map<std::int32_t, double> nodeWidths;                  // state -> its outline's width
    std::map<Arrow, std::string> edgeLabels;                    // (from, to) -> label text
    std::map<Arrow, std::string> edgeClasses;                   // (from, to) -> class attribute
    std::set<Arrow> highlighted;
};

inline Arrow arrowOfId(const QString& id) {
    const QStringList parts = id.split(QLatin1Char('_'));
    return {parts.value(1).toInt(), parts.value(2).toInt()};
}

inline SvgContent readSvg(const std::string& svg) {
    SvgContent content;
    QXmlStreamReader reader(QByteArray::fromStdString(svg));
    QString group; // the id of the node or edge group being read
    QString groupClass;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("g")) {
            group = reader.attributes().value(QLatin1String("id")).toString();
            groupClass = reader.attributes().value(QLatin1String("class")).toString();
            const std::string classes = groupClass.toStdString();
            if (group.startsWith(QLatin1String("state_")))
                content.nodeClasses[group.mid(6).toInt()] = classes;
            if (group.startsWith(QLatin1String("arrow_"))) {
                const Arrow arrow = arrowOfId(group);
                EXPECT_FALSE(content.edgeClasses.contains(arrow)) << "two edges " << classes;
                content.edgeClasses[arrow] = classes;
                if (groupClass.split(QLatin1Char(' ')).contains(QLatin1String("highlighted")))
                    content.highlighted.insert(arrow);
            }
        } else if (reader.name() == QLatin1String("text") &&
                   group.startsWith(QLatin1String("arrow_"))) {
            content.edgeLabels[arrowOfId(group)] = reader.readElementText().toStdString();
        } else if (reader.name() == QLatin1String("text") &&
                   group.startsWith(QLatin1String("state_"))) {
            content.nodeTexts[group.mid(6).toInt()].push_back(
                reader.readElementText().toStdString());
        } else if (reader.name() == QLatin1String("ellipse") &&
                   group.startsWith(QLatin1String("state_"))) {
            // The outermost outline: a circle or an ellipse, drawn first.
            content.nodeWidths.try_emplace(
                group.mid(6).toInt(),
                2 * reader.attributes().value(QLatin1String("rx")).toDouble());
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return content;
}

} // namespace lorimel

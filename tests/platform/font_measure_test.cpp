#include "platform/toolkit/font_measure.h"
#include "qt_app.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

namespace tarvo {
namespace {

QFont Face(const char *family, int points, bool bold = false, bool italic = false) {
    QFont f(QString::fromLatin1(family), points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// The kept measures must be those of the font asked about: equal texts in fonts that differ
// only in weight, slant or size have other widths.
TEST(FontMeasure, KeptMeasuresAreThoseOfTheFontAskedAbout) {
    test::App();
    const FontMeasure &m = CurrentFontMeasure();
    const std::vector<QFont> fonts = {
        Face("DejaVu Sans", 8),        Face("DejaVu Sans", 8, true), Face("DejaVu Sans", 8, false, true),
        Face("DejaVu Sans", 11),       Face("DejaVu Sans Mono", 9),  Face("Liberation Sans", 8),
    };
    const std::vector<QString> texts = {QString(), QStringLiteral("Mass"), QStringLiteral("Stage 1"),
                                        QStringLiteral("WWWW iiii"), QStringLiteral("Δv 12,5 km/s²")};
    for (int pass = 0; pass < 2; ++pass)
        for (const QFont &f : fonts) {
            SCOPED_TRACE((f.toString() + QStringLiteral(" pass ") + QString::number(pass)).toStdString());
            const QFontMetricsF q(f);
            for (const QString &t : texts)
                EXPECT_DOUBLE_EQ(m.TextWidth(f, t), q.horizontalAdvance(t)) << t.toStdString();
            EXPECT_DOUBLE_EQ(m.LineHeight(f), q.height());
            EXPECT_DOUBLE_EQ(m.AverageCharWidth(f), q.averageCharWidth());
        }
    const QString wide = QStringLiteral("WWWW iiii");
    EXPECT_GT(m.TextWidth(fonts[1], wide), m.TextWidth(fonts[0], wide));
    EXPECT_GT(m.TextWidth(fonts[3], wide), m.TextWidth(fonts[0], wide));
}

// Texts of values come by the thousand (a label per frame): past what is kept, widths stay right.
TEST(FontMeasure, ManyTextsStayRight) {
    test::App();
    const FontMeasure &m = CurrentFontMeasure();
    const QFont f = Face("DejaVu Sans", 9);
    const QFontMetricsF q(f);
    for (int i = 0; i < 6000; ++i) {
        const QString t = QString::number(i * 1.25, 'f', 2) + QStringLiteral(" km");
        ASSERT_DOUBLE_EQ(m.TextWidth(f, t), q.horizontalAdvance(t)) << i;
    }
    EXPECT_DOUBLE_EQ(m.TextWidth(f, QStringLiteral("0.00 km")),
                     q.horizontalAdvance(QStringLiteral("0.00 km")));
}

} // namespace
} // namespace tarvo

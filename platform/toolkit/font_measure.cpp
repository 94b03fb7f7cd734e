#include "platform/toolkit/font_measure.h"

#include "platform/toolkit/application.h"

#include <QFontMetricsF>
#include <QHash>

namespace tarvo {
namespace {

// A font as metrics see it: the font and the resolution it is measured at.
struct FontKey {
    QFont font;
    int dpi;
    bool operator==(const FontKey &o) const { return dpi == o.dpi && font == o.font; }
};

size_t qHash(const FontKey &k, size_t seed = 0) noexcept {
    return ::qHash(k.font, seed) ^ static_cast<size_t>(k.dpi);
}

struct TextKey {
    FontKey font;
    QString text;
    bool operator==(const TextKey &o) const { return text == o.text && font == o.font; }
};

size_t qHash(const TextKey &k, size_t seed = 0) noexcept {
    return qHash(k.font, ::qHash(k.text, seed));
}

struct FontValues {
    // The first font seen of its key, measured in place of its equals: a font keeps the engine
    // it found, and a widget's font is a new one, which would look its engine up again.
    QFont font;
    double lineHeight = -1;
    double averageCharWidth = -1;
};

// Windows measure the same captions in the same few fonts again and again, and each new
// widget's font would find its font engine and shape the text anew. The measures are kept per
// thread (font engines are), and dropped all at once when there are many (texts of values).
struct Cache {
    static constexpr qsizetype Limit = 4096;
    QHash<TextKey, double> widths;
    QHash<FontKey, FontValues> fonts;

    static Cache &Here() {
        thread_local Cache cache;
        return cache;
    }
    static FontKey Key(const QFont &font, const QFontMetricsF &m) {
        return {font, static_cast<int>(m.fontDpi() * 64)};
    }
    FontValues &Values(const QFont &font, const QFontMetricsF &m) {
        if (fonts.size() >= Limit)
            fonts.clear();
        FontKey key = Key(font, m);
        auto it = fonts.find(key);
        if (it == fonts.end())
            it = fonts.insert(std::move(key), FontValues{font});
        return *it;
    }
};

class QtFontMeasure : public FontMeasure {
public:
    double TextWidth(const QFont &font, const QString &line) const override {
        // A substitute registered after a width was kept would make the kept width wrong.
        RegisterFontSubstitutes();
        const QFontMetricsF m(font);
        Cache &c = Cache::Here();
        TextKey key{Cache::Key(font, m), line};
        if (auto it = c.widths.constFind(key); it != c.widths.cend())
            return *it;
        if (c.widths.size() >= Cache::Limit)
            c.widths.clear();
        const double w = QFontMetricsF(c.Values(font, m).font).horizontalAdvance(line);
        c.widths.insert(std::move(key), w);
        return w;
    }
    double LineHeight(const QFont &font) const override {
        return Kept(font, &FontValues::lineHeight, &QFontMetricsF::height);
    }
    double AverageCharWidth(const QFont &font) const override {
        return Kept(font, &FontValues::averageCharWidth, &QFontMetricsF::averageCharWidth);
    }

private:
    static double Kept(const QFont &font, double FontValues::*value,
                       qreal (QFontMetricsF::*measure)() const) {
        RegisterFontSubstitutes();
        FontValues &v = Cache::Here().Values(font, QFontMetricsF(font));
        if (v.*value < 0)
            v.*value = (QFontMetricsF(v.font).*measure)();
        return v.*value;
    }
};

const QtFontMeasure qtMeasure;
const FontMeasure *current = &qtMeasure;

} // namespace

const FontMeasure &CurrentFontMeasure() { return *current; }

void SetFontMeasure(const FontMeasure *measure) { current = measure ? measure : &qtMeasure; }

} // namespace tarvo

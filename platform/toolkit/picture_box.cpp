#include "platform/toolkit/picture_box.h"

#include "common/errors.h"
#include "platform/toolkit/font_measure.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace tarvo {
namespace {

// A picture drawn at the surface's origin. One without alpha is copied row by row in the
// surface's format, which is what the painter makes of it: the painter hands the conversion to
// worker threads and waits for them, and at start-up, while other threads load, that wait was
// most of the time it took.
void DrawAtOrigin(QImage &surface, const QImage &picture) {
    if (surface.depth() == 32 && !picture.hasAlphaChannel() && picture.depth() >= 24 &&
        picture.devicePixelRatio() == 1 && surface.devicePixelRatio() == 1) {
        const QImage same = picture.format() == surface.format()
                                ? picture
                                : picture.convertToFormat(surface.format());
        const int w = std::min(same.width(), surface.width());
        const int h = std::min(same.height(), surface.height());
        for (int y = 0; y < h; ++y)
            std::memcpy(surface.scanLine(y), same.constScanLine(y), size_t(w) * 4);
        return;
    }
    QPainter p(&surface);
    p.drawImage(0, 0, picture);
}

constexpr double TwoPi = 6.28318530717959;

double LogicalDpi(bool vertical) {
    const QScreen *s = QGuiApplication::primaryScreen();
    if (!s)
        return 96;
    return vertical ? s->logicalDotsPerInchY() : s->logicalDotsPerInchX();
}

int Round(double v) { return RoundToPixel(v); }

// A wide solid line between whole pixels covers the same pixels wherever it lies inside the
// surface, and Qt strokes a wide pen slowly (its round caps are curves): each shape is stroked
// once, kept as runs of pixels from its start, and copied after that.
struct Run {
    int dy, dx, length;
};

struct StrokeKey {
    int dx, dy, width;
    bool operator==(const StrokeKey &) const = default;
};

struct StrokeKeyHash {
    size_t operator()(const StrokeKey &k) const {
        return std::hash<uint64_t>()((uint64_t(uint32_t(k.dx)) << 40) ^
                                     (uint64_t(uint32_t(k.dy)) << 16) ^ uint64_t(k.width));
    }
};

constexpr int MostStrokeReach = 256; // longer lines are rare: Qt draws them
constexpr size_t MostStrokeShapes = 4096;

int StrokeMargin(int width) { return width + 2; }

const std::vector<Run> &WideLineRuns(int dx, int dy, int width) {
    static std::unordered_map<StrokeKey, std::vector<Run>, StrokeKeyHash> shapes;
    const StrokeKey key{dx, dy, width};
    if (auto found = shapes.find(key); found != shapes.end())
        return found->second;
    if (shapes.size() >= MostStrokeShapes)
        shapes.clear();
    const int m = StrokeMargin(width);
    const QPoint start(m + std::max(-dx, 0), m + std::max(-dy, 0));
    QImage scratch(std::abs(dx) + 2 * m + 1, std::abs(dy) + 2 * m + 1, QImage::Format_RGB32);
    scratch.fill(Qt::black);
    QPainter p(&scratch);
    p.setPen(DrawPen(RGB(255, 255, 255), width, 0));
    p.drawLine(start, start + QPoint(dx, dy));
    p.end();
    std::vector<Run> runs;
    for (int y = 0; y < scratch.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width();) {
            if (row[x] != 0xFFFFFFFFu) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < scratch.width() && row[x] == 0xFFFFFFFFu)
                ++x;
            runs.push_back({y - start.y(), from - start.x(), x - from});
        }
    }
    return shapes.emplace(key, std::move(runs)).first->second;
}

// Qt's painting may leave the upper halves of the AVX registers in use. Until something clears
// them, every SSE instruction of the code that runs next (the program is built for SSE) waits
// on the one before through a false dependency: the input graph's counting after a drawing
// ran three times slower. Each drawing call clears them on its way out.
void ClearVectorUpperHalves() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        asm volatile("vzeroupper");
#endif
}

QStringList Lines(const std::string &text) {
    QString t = QString::fromStdString(text);
    t.remove(QLatin1Char('\r'));
    return t.split(QLatin1Char('\n'));
}

} // namespace

double TwipsPerPixelX() { return 1440.0 / LogicalDpi(false); }
double TwipsPerPixelY() { return 1440.0 / LogicalDpi(true); }

PictureBox::PictureBox(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true); // moves without a button too, as every control gets them
    image_ = NewSurfaceImage(std::max(width(), 1), std::max(height(), 1), backColor_);
}

// Scale ------------------------------------------------------------------------------------

double PictureBox::UnitsPerPixelX(int mode) const {
    EnsureImage();
    if (mode == ScalePixels) // no screen to ask, at every drawing call in pixels
        return 1;
    const double t = TwipsPerPixelX();
    switch (mode) {
    case ScaleTwips: return t;
    case ScalePoints: return t / 20;
    case ScalePixels: return 1;
    case ScaleCharacters: return t / 120;
    case ScaleInches: return t / 1440;
    case ScaleMillimetres: return t * 25.4 / 1440;
    case ScaleCentimetres: return t * 2.54 / 1440;
    default: return user_.width / image_.width();
    }
}

double PictureBox::UnitsPerPixelY(int mode) const {
    EnsureImage();
    if (mode == ScalePixels)
        return 1;
    const double t = TwipsPerPixelY();
    switch (mode) {
    case ScaleTwips: return t;
    case ScalePoints: return t / 20;
    case ScalePixels: return 1;
    case ScaleCharacters: return t / 240;
    case ScaleInches: return t / 1440;
    case ScaleMillimetres: return t * 25.4 / 1440;
    case ScaleCentimetres: return t * 2.54 / 1440;
    default: return user_.height / image_.height();
    }
}

PictureBox::Frame PictureBox::StandardFrame(int mode) const {
    EnsureImage();
    return {0, 0, image_.width() * UnitsPerPixelX(mode), image_.height() * UnitsPerPixelY(mode)};
}

PictureBox::Frame PictureBox::CurrentFrame() const {
    return scaleMode_ == ScaleUser ? user_ : StandardFrame(scaleMode_);
}

void PictureBox::EnsureImage() const {
    // A hidden widget learns its new size at once but gets its resize event only when shown;
    // drawing before that must already see the new size.
    const QSize want(std::max(width(), 1), std::max(height(), 1));
    if (want == image_.size())
        return;
    EndPainting();
    QImage grown = NewSurfaceImage(want.width(), want.height(), backColor_);
    DrawAtOrigin(grown, image_);
    image_ = grown;
}

void PictureBox::Freeze() {
    user_ = CurrentFrame();
    scaleMode_ = ScaleUser;
}

void PictureBox::SetScaleMode(int mode) {
    if (mode < ScaleUser || mode > ScaleCentimetres)
        throw InvalidArgumentError();
    if (mode == ScaleUser)
        Freeze();
    scaleMode_ = mode;
}

double PictureBox::ScaleLeft() const { return CurrentFrame().left; }
double PictureBox::ScaleTop() const { return CurrentFrame().top; }
double PictureBox::ScaleWidth() const { return CurrentFrame().width; }
double PictureBox::ScaleHeight() const { return CurrentFrame().height; }

void PictureBox::SetScaleLeft(double v) {
    Freeze();
    user_.left = v;
}

void PictureBox::SetScaleTop(double v) {
    Freeze();
    user_.top = v;
}

void PictureBox::SetScaleWidth(double v) {
    if (v == 0)
        throw InvalidArgumentError();
    Freeze();
    user_.width = v;
}

void PictureBox::SetScaleHeight(double v) {
    if (v == 0)
        throw InvalidArgumentError();
    Freeze();
    user_.height = v;
}

void PictureBox::Scale(double x1, double y1, double x2, double y2) {
    if (x1 == x2 || y1 == y2)
        throw InvalidArgumentError();
    scaleMode_ = ScaleUser;
    user_ = {x1, y1, x2 - x1, y2 - y1};
}

double PictureBox::ScaleX(double w, int fromMode, int toMode) const {
    if (fromMode < 0 || fromMode > 7 || toMode < 0 || toMode > 7)
        throw InvalidArgumentError();
    return w / UnitsPerPixelX(fromMode) * UnitsPerPixelX(toMode);
}

double PictureBox::ScaleY(double h, int fromMode, int toMode) const {
    if (fromMode < 0 || fromMode > 7 || toMode < 0 || toMode > 7)
        throw InvalidArgumentError();
    return h / UnitsPerPixelY(fromMode) * UnitsPerPixelY(toMode);
}

double PictureBox::ToPixelX(double x) const {
    EnsureImage();
    const Frame f = CurrentFrame();
    return (x - f.left) * image_.width() / f.width;
}

double PictureBox::ToPixelY(double y) const {
    EnsureImage();
    const Frame f = CurrentFrame();
    return (y - f.top) * image_.height() / f.height;
}

double PictureBox::FromPixelX(double px) const {
    EnsureImage();
    const Frame f = CurrentFrame();
    return f.left + px * f.width / image_.width();
}

double PictureBox::FromPixelY(double py) const {
    EnsureImage();
    const Frame f = CurrentFrame();
    return f.top + py * f.height / image_.height();
}

int PictureBox::PixelX(double x) const { return Round(ToPixelX(x)); }
int PictureBox::PixelY(double y) const { return Round(ToPixelY(y)); }

// Painter ----------------------------------------------------------------------------------

void PictureBox::Changed() {
    update();
    ClearVectorUpperHalves();
}

QPainter &PictureBox::Painter() {
    EnsureImage();
    if (!painter_.isActive()) {
        painter_.begin(&image_);
        painterPen_.reset();
        painterBrush_.reset();
        painterFontStale_ = true;
    }
    return painter_;
}

void PictureBox::EndPainting() const {
    if (painter_.isActive())
        painter_.end();
}

void PictureBox::UsePen(int32_t colour, int width, int style) {
    const PenKey key{colour, width, style, false};
    if (painterPen_ == key)
        return;
    painter_.setPen(DrawPen(colour, width, style));
    painterPen_ = key;
}

void PictureBox::UseTextPen(int32_t colour) {
    const PenKey key{colour, 0, 0, true};
    if (painterPen_ == key)
        return;
    painter_.setPen(ToQColor(colour));
    painterPen_ = key;
}

void PictureBox::UseBrush(int32_t colour, int style) {
    const BrushKey key{colour, style};
    if (painterBrush_ == key)
        return;
    painter_.setBrush(FillBrush(colour, style));
    painterBrush_ = key;
}

void PictureBox::UseNoBrush() {
    const BrushKey key{0, -1};
    if (painterBrush_ == key)
        return;
    painter_.setBrush(Qt::NoBrush);
    painterBrush_ = key;
}

void PictureBox::UseFont() {
    if (!painterFontStale_)
        return;
    painter_.setFont(font_);
    painterAscent_ = painter_.fontMetrics().ascent();
    painterFontStale_ = false;
}

// Drawing ----------------------------------------------------------------------------------

void PictureBox::SetBackColor(int32_t c) {
    backColor_ = c;
    Cls();
}

bool PictureBox::TrySetBackColor(int32_t c) {
    SetBackColor(c);
    return true;
}

bool PictureBox::TrySetForeColor(int32_t c) {
    SetForeColor(c);
    return true;
}

bool PictureBox::TrySetFont(const QFont &f) {
    SetFont(f);
    return true;
}

void PictureBox::SetPicture(const QImage &picture) {
    picture_ = picture;
    Cls();
}

void PictureBox::Cls() {
    EndPainting();
    EnsureImage();
    image_.fill(ToQColor(backColor_));
    if (!picture_.isNull())
        DrawAtOrigin(image_, picture_);
    currentX_ = ScaleLeft();
    currentY_ = ScaleTop();
    Changed();
}

void PictureBox::Line(double x1, double y1, double x2, double y2, std::optional<int32_t> colour,
                      LineShape shape) {
    EnsureImage();
    const int32_t c = colour.value_or(foreColor_);
    const QPoint a(PixelX(x1), PixelY(y1)), b(PixelX(x2), PixelY(y2));
    if (shape == LineShape::Line && CopyLine(a, b, c)) {
        currentX_ = x2;
        currentY_ = y2;
        Changed();
        return;
    }
    QPainter &p = Painter();
    if (shape == LineShape::Line) {
        UsePen(c, drawWidth_, drawStyle_);
        if (a == b)
            p.drawPoint(a);
        else
            p.drawLine(a, b);
    } else {
        const QRect r(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                      QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))); // corners included
        if (shape == LineShape::FilledBox) {
            p.fillRect(r, ToQColor(c));
        } else {
            p.fillRect(r, FillBrush(fillColor_, fillStyle_));
            UsePen(c, drawWidth_, drawStyle_);
            UseNoBrush();
            p.drawRect(r.adjusted(0, 0, -1, -1)); // outline on the outermost pixels
        }
    }
    currentX_ = x2;
    currentY_ = y2;
    Changed();
}

bool PictureBox::CopyLine(QPoint a, QPoint b, int32_t colour) {
    const int dx = b.x() - a.x(), dy = b.y() - a.y();
    const bool solid = drawStyle_ == 0 || drawStyle_ == 6;
    if (!solid || a == b || image_.format() != QImage::Format_RGB32)
        return false;
    if (drawWidth_ < 2)
        return (dx == 0 || dy == 0) && FillThinLine(a, b, colour);
    const int m = StrokeMargin(drawWidth_);
    const QRect reach(QPoint(std::min(a.x(), b.x()) - m, std::min(a.y(), b.y()) - m),
                      QPoint(std::max(a.x(), b.x()) + m, std::max(a.y(), b.y()) + m));
    const QRect surface = image_.rect();
    if (!reach.intersects(surface))
        return true; // wholly outside: no pixel to draw
    if (std::abs(dx) > MostStrokeReach || std::abs(dy) > MostStrokeReach)
        return false;
    const QRgb pixel = ToQColor(colour).rgb();
    uchar *bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (const Run &r : WideLineRuns(dx, dy, drawWidth_)) {
        const int y = a.y() + r.dy;
        const int from = std::max(a.x() + r.dx, 0);
        const int to = std::min(a.x() + r.dx + r.length, surface.width());
        if (y < 0 || y >= surface.height() || from >= to)
            continue;
        QRgb *row = reinterpret_cast<QRgb *>(bits + y * stride);
        std::fill(row + from, row + to, pixel);
    }
    return true;
}

// A one-pixel line across or down is the run of pixels from end to end, both included.
bool PictureBox::FillThinLine(QPoint a, QPoint b, int32_t colour) {
    const QRect run = QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                            QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())))
                          .intersected(image_.rect());
    if (run.isEmpty())
        return true;
    const QRgb pixel = ToQColor(colour).rgb();
    uchar *bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (int y = run.top(); y <= run.bottom(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(bits + y * stride);
        std::fill(row + run.left(), row + run.right() + 1, pixel);
    }
    return true;
}

void PictureBox::Polyline(const std::vector<QPoint> &points, int32_t colour) {
    if (points.empty())
        return;
    EnsureImage();
    // Up to 4 pixels wide, a solid polyline of distinct points covers exactly the pixels of
    // its segments drawn one by one, each with its round caps.
    const bool solid = drawStyle_ == 0 || drawStyle_ == 6;
    bool bySegments = points.size() >= 2 && drawWidth_ >= 2 && drawWidth_ <= 4 && solid;
    for (size_t i = 1; bySegments && i < points.size(); ++i)
        bySegments = points[i] != points[i - 1];
    if (bySegments) {
        for (size_t i = 1; i < points.size(); ++i)
            if (!CopyLine(points[i - 1], points[i], colour)) {
                Painter();
                UsePen(colour, drawWidth_, drawStyle_);
                painter_.drawLine(points[i - 1], points[i]);
            }
    } else {
        Painter();
        UsePen(colour, drawWidth_, drawStyle_);
        painter_.drawPolyline(points.data(), static_cast<int>(points.size()));
    }
    Changed();
}

void PictureBox::LineTo(double x2, double y2, std::optional<int32_t> colour, LineShape shape) {
    Line(currentX_, currentY_, x2, y2, colour, shape);
}

void PictureBox::Circle(double x, double y, double radius, std::optional<int32_t> colour,
                        std::optional<double> start, std::optional<double> end, double aspect) {
    EnsureImage();
    const double limit = TwoPi + 1e-9;
    if ((start && std::fabs(*start) > limit) || (end && std::fabs(*end) > limit) || aspect <= 0)
        throw InvalidArgumentError();
    const int32_t c = colour.value_or(foreColor_);
    const double cx = ToPixelX(x), cy = ToPixelY(y);
    double rx = std::fabs(radius * image_.width() / CurrentFrame().width);
    double ry = rx * aspect;
    if (aspect > 1) {
        ry = rx;
        rx = ry / aspect;
    }
    const QRectF box(Round(cx) - rx, Round(cy) - ry, 2 * rx, 2 * ry);
    QPainter &p = Painter();
    UsePen(c, drawWidth_, drawStyle_);
    const bool arc = start || end;
    if (!arc) {
        UseBrush(fillColor_, fillStyle_);
        p.drawEllipse(box);
    } else {
        const double a0 = std::fabs(start.value_or(0)), a1 = std::fabs(end.value_or(TwoPi));
        double span = a1 - a0;
        if (span < 0)
            span += TwoPi;
        const int q0 = Round(a0 * 180 / M_PI * 16), qs = Round(span * 180 / M_PI * 16);
        const bool pie = start && end && *start < 0 && *end < 0;
        if (pie) {
            UseBrush(fillColor_, fillStyle_);
            p.drawPie(box, q0, qs);
        } else {
            p.drawArc(box, q0, qs);
            const QPointF centre(Round(cx), Round(cy));
            auto radiusTo = [&](double a) {
                p.drawLine(centre, centre + QPointF(rx * std::cos(a), -ry * std::sin(a)));
            };
            if (start && *start < 0)
                radiusTo(a0);
            if (end && *end < 0)
                radiusTo(a1);
        }
    }
    currentX_ = x;
    currentY_ = y;
    Changed();
}

void PictureBox::PSet(double x, double y, std::optional<int32_t> colour) {
    EnsureImage();
    const int32_t c = colour.value_or(foreColor_);
    const int px = PixelX(x), py = PixelY(y);
    if (drawWidth_ <= 1) {
        if (image_.rect().contains(px, py))
            image_.setPixelColor(px, py, ToQColor(c));
    } else {
        // A round dot of DrawWidth pixels across, centred on the pixel (odd widths) or on
        // its top left corner (even widths).
        const QColor q = ToQColor(c);
        const int w = drawWidth_, lo = -(w / 2);
        const double centre = w % 2 ? 0.0 : -0.5, r2 = w * w / 4.0;
        for (int dy = lo; dy < lo + w; ++dy)
            for (int dx = lo; dx < lo + w; ++dx)
                if ((dx - centre) * (dx - centre) + (dy - centre) * (dy - centre) <= r2 &&
                    image_.rect().contains(px + dx, py + dy))
                    image_.setPixelColor(px + dx, py + dy, q);
    }
    currentX_ = x;
    currentY_ = y;
    Changed();
}

int32_t PictureBox::Point(double x, double y) const {
    EndPainting();
    EnsureImage();
    const int px = PixelX(x), py = PixelY(y);
    if (!image_.rect().contains(px, py))
        return -1;
    return FromQColor(image_.pixelColor(px, py));
}

double PictureBox::TextWidth(const std::string &text) const {
    const FontMeasure &m = CurrentFontMeasure();
    double w = 0;
    for (const QString &line : Lines(text))
        w = std::max(w, m.TextWidth(font_, line));
    return w * UnitsPerPixelX(scaleMode_);
}

double PictureBox::TextHeight(const std::string &text) const {
    const double h = CurrentFontMeasure().LineHeight(font_);
    return Lines(text).size() * h * UnitsPerPixelY(scaleMode_);
}

void PictureBox::Print(const std::string &text, bool newLine) {
    EnsureImage();
    const FontMeasure &m = CurrentFontMeasure();
    const QStringList lines = Lines(text);
    const double lineHeight = m.LineHeight(font_) * UnitsPerPixelY(scaleMode_);
    QPainter &p = Painter();
    UseFont();
    UseTextPen(foreColor_);
    const int ascent = painterAscent_;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const int px = PixelX(currentX_), py = PixelY(currentY_);
        const double w = m.TextWidth(font_, line);
        if (!fontTransparent_)
            p.fillRect(QRect(px, py, Round(w), Round(m.LineHeight(font_))), ToQColor(backColor_));
        p.drawText(QPoint(px, py + ascent), line);
        if (i + 1 < lines.size() || newLine) {
            currentX_ = ScaleLeft();
            currentY_ += lineHeight;
        } else {
            currentX_ += w * UnitsPerPixelX(scaleMode_);
        }
    }
    Changed();
}

void PictureBox::Tab(int column) {
    const double columnWidth =
        CurrentFontMeasure().AverageCharWidth(font_) * UnitsPerPixelX(scaleMode_);
    const double target = ScaleLeft() + (std::max(column, 1) - 1) * columnWidth;
    const bool past = columnWidth >= 0 ? currentX_ > target + 1e-9 : currentX_ < target - 1e-9;
    if (past)
        currentY_ += TextHeight("");
    currentX_ = target;
}

void PictureBox::PaintPicture(const QImage &picture, double x, double y) {
    Painter().drawImage(QPoint(PixelX(x), PixelY(y)), picture);
    Changed();
}

DeviceContext PictureBox::Dc() {
    EndPainting();
    EnsureImage();
    DeviceContext dc(image_, [this] { Changed(); });
    dc.SetPen(foreColor_, drawWidth_, drawStyle_);
    dc.SetBrush(fillColor_, fillStyle_);
    return dc;
}

// Widget -----------------------------------------------------------------------------------

void PictureBox::paintEvent(QPaintEvent *e) {
    EndPainting();
    EnsureImage();
    QPainter p(this);
    p.drawImage(e->rect().topLeft(), image_, e->rect());
}

void PictureBox::resizeEvent(QResizeEvent *) {
    EndPainting();
    EnsureImage();
    if (Resize)
        Resize();
}

bool PictureBox::event(QEvent *e) {
    if (DispatchKey(keys, e))
        return true;
    if (DispatchMouse(mouse, *this, e, [this](QPointF p) {
            return QPointF(FromPixelX(p.x()), FromPixelY(p.y()));
        }))
        return true;
    return QWidget::event(e);
}

} // namespace tarvo

#include "platform/toolkit/picture_box.h"

#include "common/errors.h"
#include "platform/toolkit/font_measure.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace tarvo {
namespace {

constexpr double TwoPi = 6.28318530717959;

double LogicalDpi(bool vertical) {
    const QScreen *s = QGuiApplication::primaryScreen();
    if (!s)
        return 96;
    return vertical ? s->logicalDotsPerInchY() : s->logicalDotsPerInchX();
}

int Round(double v) { return RoundToPixel(v); }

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
    QImage grown = NewSurfaceImage(want.width(), want.height(), backColor_);
    QPainter p(&grown);
    p.drawImage(0, 0, image_);
    p.end();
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
    EnsureImage();
    image_.fill(ToQColor(backColor_));
    if (!picture_.isNull()) {
        QPainter p(&image_);
        p.drawImage(0, 0, picture_);
    }
    currentX_ = ScaleLeft();
    currentY_ = ScaleTop();
    Changed();
}

void PictureBox::Line(double x1, double y1, double x2, double y2, std::optional<int32_t> colour,
                      LineShape shape) {
    EnsureImage();
    const int32_t c = colour.value_or(foreColor_);
    const QPoint a(PixelX(x1), PixelY(y1)), b(PixelX(x2), PixelY(y2));
    QPainter p(&image_);
    if (shape == LineShape::Line) {
        p.setPen(DrawPen(c, drawWidth_, drawStyle_));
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
            p.setPen(DrawPen(c, drawWidth_, drawStyle_));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0, 0, -1, -1)); // outline on the outermost pixels
        }
    }
    currentX_ = x2;
    currentY_ = y2;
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
    QPainter p(&image_);
    p.setPen(DrawPen(c, drawWidth_, drawStyle_));
    const bool arc = start || end;
    if (!arc) {
        p.setBrush(FillBrush(fillColor_, fillStyle_));
        p.drawEllipse(box);
    } else {
        const double a0 = std::fabs(start.value_or(0)), a1 = std::fabs(end.value_or(TwoPi));
        double span = a1 - a0;
        if (span < 0)
            span += TwoPi;
        const int q0 = Round(a0 * 180 / M_PI * 16), qs = Round(span * 180 / M_PI * 16);
        const bool pie = start && end && *start < 0 && *end < 0;
        if (pie) {
            p.setBrush(FillBrush(fillColor_, fillStyle_));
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
    QPainter p(&image_);
    p.setFont(font_);
    p.setPen(ToQColor(foreColor_));
    const int ascent = p.fontMetrics().ascent();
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
    EnsureImage();
    QPainter p(&image_);
    p.drawImage(QPoint(PixelX(x), PixelY(y)), picture);
    Changed();
}

DeviceContext PictureBox::Dc() {
    EnsureImage();
    DeviceContext dc(image_, [this] { Changed(); });
    dc.SetPen(foreColor_, drawWidth_, drawStyle_);
    dc.SetBrush(fillColor_, fillStyle_);
    return dc;
}

// Widget -----------------------------------------------------------------------------------

void PictureBox::paintEvent(QPaintEvent *e) {
    EnsureImage();
    QPainter p(this);
    p.drawImage(e->rect().topLeft(), image_, e->rect());
}

void PictureBox::resizeEvent(QResizeEvent *) {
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

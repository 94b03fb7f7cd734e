/*
 * Fetches a skin image by its SkinImage value and draws it at a box's size without blurring its
 * border. ControlSkin asks the replaceable SkinImageSource, by default NoteSkin, which gives a
 * null image while no "Note" window is found. StretchSkin passes over a null image; otherwise it
 * splits both axes with SplitAxis and paints up to nine pieces into the target's own image.
 */
#include "ui/controls/skins.h"

#include "platform/toolkit/picture_box.h"
#include "ui/main/note.h"
#include "ui/main/windows.h"

#include <QPainter>

namespace tarvo {
namespace {

QImage NoteSkin(SkinImage which) {
    const auto *note = dynamic_cast<NoteWindow *>(FindWindow("Note"));
    if (!note)
        return {};
    switch (which) {
    case SkinImage::bUnPressed:
        return note->bUnPressed;
    case SkinImage::bPressed:
        return note->bPressed;
    case SkinImage::bFocus:
        return note->bFocus;
    case SkinImage::bUnPressedB:
        return note->bUnPressedB;
    case SkinImage::bPressedB:
        return note->bPressedB;
    case SkinImage::bFocusB:
        return note->bFocusB;
    case SkinImage::cUnPressed:
        return note->cUnPressed;
    case SkinImage::cPressed:
        return note->cPressed;
    case SkinImage::cUnPressedB:
        return note->cUnPressedB;
    case SkinImage::cPressedB:
        return note->cPressedB;
    }
    return {};
}

// The near and far parts of one axis and the stretched middle between them.
struct Split {
    int nearPart, farPart, middle;
};

// The two outer parts always add up to the smaller of the two sizes: an image of 15 in a box of 20
// gives 7, 8 and a middle of 5, in a box of 5 it gives 2, 3 and 0.
Split SplitAxis(int image, int box) {
    if (box > image)
        return {image / 2, image - image / 2, box - image};
    return {box / 2, box - box / 2, 0};
}

} // namespace

std::function<QImage(SkinImage)> SkinImageSource = NoteSkin;

QImage ControlSkin(SkinImage image) {
    return SkinImageSource ? SkinImageSource(image) : QImage();
}

void StretchSkin(PictureBox &target, const QImage &image, int w, int h) {
    if (image.isNull())
        return;
    target.setGeometry(0, 0, w, h);
    const int a = image.width(), b = image.height();
    const Split cx = SplitAxis(a, w), cy = SplitAxis(b, h);
    const int L = cx.nearPart, R = cx.farPart, M = cx.middle;
    const int T = cy.nearPart, B = cy.farPart, V = cy.middle;
    QImage &surface = target.Image();
    QPainter p(&surface);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Each strip is an image of its own, so a stretch repeats exactly its pixels.
    auto piece = [&](int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh) {
        // A box no larger than the image has a middle of 0, so its middle strips drop out here.
        if (dw > 0 && dh > 0 && sw > 0 && sh > 0)
            p.drawImage(QRect(dx, dy, dw, dh), image.copy(sx, sy, sw, sh));
    };
    piece(0, 0, L, T, 0, 0, L, T);
    piece(L, 0, 1, T, L, 0, M, T);
    // Far parts are read back from the image's end: 15 wide drawn at 20 takes columns 7 to 14 to x
    // = 12.
    piece(a - R, 0, R, T, L + M, 0, R, T);
    piece(0, T, L, 1, 0, T, L, V);
    piece(L, T, 1, 1, L, T, M, V);
    piece(a - R, T, R, 1, L + M, T, R, V);
    piece(0, b - B, L, B, 0, T + V, L, B);
    piece(L, b - B, 1, B, L, T + V, M, B);
    piece(a - R, b - B, R, B, L + M, T + V, R, B);
    p.end();
    target.update();
}

} // namespace tarvo

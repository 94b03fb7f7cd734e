/*
 * Draws the graph first because the grain views take their depth from its result, with each step
 * under its own SkipOnError so that one failure does not stop the later steps.
 */
#include "motors/burn_pictures.h"

#include "common/errors.h"
#include "motors/burn_graph.h"
#include "motors/burn_summary.h"
#include "motors/grain_views.h"

namespace tarvo {

namespace {
constexpr int32_t FailureBorder = 0x4040FF, FailureFill = 0xE0E0FF;
constexpr int32_t AlignRight = 4;
} // namespace

void DrawBurnPictures(const BurnPictures &p, int32_t mode, int32_t pos, bool relative) {
    BurnGraphDrawn graph;
    if (p.Pic)
        SkipOnError([&] { graph = DrawBurnGraph(*p.Pic, mode, pos, relative); });
    // p.Pic is dereferenced without a test of its own, which relies on graph.drawn being set only
    // by a DrawBurnGraph call on it.
    if (graph.drawn && p.PicH && p.PicV)
        SkipOnError([&] { DrawGrainViews(*p.PicH, *p.PicV, graph.PreviewDepth, p.Pic->BackColor()); });
    if (p.PicD)
        SkipOnError([&] { DrawBurnSummary(*p.PicD); });
}

void DrawBurnFailure(const BurnPictures &p, const std::string &message) {
    for (BurnCanvas *c : {p.Pic, p.PicH, p.PicV, p.PicD})
        if (c)
            c->Cls();
    if (p.Pic)
        SkipOnError([&] {
            p.Pic->Label(message, 0, 0, AlignRight, 3, 0, FailureBorder, FailureFill, true);
        });
}

} // namespace tarvo

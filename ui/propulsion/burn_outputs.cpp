// What the Burn editor gives back: the Stress menu of case materials, the copied and saved
// data, and the description of the report line under the pointer.
#include "common/errors.h"
#include "panels/data_tips.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/menu.h"
#include "propulsion/design/burn_data.h"
#include "propulsion/design/burn_motor.h"
#include "propulsion/design/burn_report.h"
#include "propulsion/design/materials.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/tip.h"
#include "ui/propulsion/burn_editor.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <cmath>

namespace tarvo {

namespace {

// The pane's mouse moves become the report line's tooltip.
class ReportTipFilter : public QObject {
public:
    explicit ReportTipFilter(const BurnEditor &editor) : editor_(editor) {}
    // Moves with a button held give no tip, so dragging out a selection does not make one, and a
    // press clears the tip already showing. The event then goes on through the base class, so the
    // pane still selects text as usual.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::MouseMove) {
            const auto *move = static_cast<QMouseEvent *>(event);
            if (move->buttons() == Qt::NoButton)
                TipUpdate(editor_.ReportTip(move->position().y()));
        } else if (event->type() == QEvent::MouseButtonPress && TipVisible()) {
            TipUpdate("");
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const BurnEditor &editor_;
};

} // namespace

void BurnEditor::BindReportTip() {
    auto *edit = qobject_cast<QPlainTextEdit *>(Txt->Editor());
    if (!edit)
        return;
    // Kept in a member because installing an event filter does not transfer ownership. Without
    // mouse tracking, Qt sends moves only while a button is held, and the filter ignores those.
    reportTip_ = std::make_unique<ReportTipFilter>(*this);
    edit->viewport()->setMouseTracking(true);
    edit->viewport()->installEventFilter(reportTip_.get());
}

std::string BurnEditor::ReportTip(double y) const {
    auto *edit = qobject_cast<QPlainTextEdit *>(Txt->Editor());
    if (!edit || BurnReportTips.empty())
        return "";
    // The first visible line and where it starts; the lines are of one height.
    const QTextCursor first = edit->cursorForPosition(QPoint(0, 0));
    const double top = edit->cursorRect(first).top();
    const double h = edit->document()->documentLayout()->blockBoundingRect(first.block()).height();
    int32_t line = 0;
    if (h > 0 && std::isfinite(y) && y >= top)
        line = static_cast<int32_t>(std::floor((y - top) / h)) + 1 + first.blockNumber();
    const int32_t index = BurnReportTipIndex(line, BurnMotor.GrainClass);
    // A negative index becomes a huge size_t, so this one test rejects both ends of the range.
    return static_cast<size_t>(index) < BurnReportTips.size()
               ? BurnReportTips[static_cast<size_t>(index)]
               : std::string();
}

void BurnEditor::UpdateMaterials() {
    // When loading fails, the menu is still brought in line with whatever CaseMaterials holds.
    SkipOnError(LoadMaterials);
    const auto count = static_cast<int>(CaseMaterials.size());
    for (int i = 0; i < count; ++i) {
        const std::string caption = MaterialCaption(CaseMaterials[static_cast<size_t>(i)]);
        if (!mnBurst->Exists(i))
            mnBurst->Load(i, caption);
        else if ((*mnBurst)[i].Caption() != caption)
            (*mnBurst)[i].SetCaption(caption);
    }
    const std::vector<int> loaded = mnBurst->Indices();
    // Surplus items go from the highest index down: with 3 materials and items 0 to 5 loaded, 5, 4
    // and 3 are unloaded. Item 0 stays even when there are no materials.
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
        if (*it >= count && *it > 0)
            mnBurst->Unload(*it);
}

void BurnEditor::ShowBurstMenu() {
    // Item 1 is tested because item 0 can be there before the materials are. With a single
    // material the menu is therefore rebuilt at each call.
    if (!mnBurst->Exists(1))
        UpdateMaterials();
    Popup(*mnStress, EditField("Pressure"), 0, -1);
}

void BurnEditor::CopyData() {
    // The text is made before the clipboard is cleared, so an empty result leaves the clipboard's
    // contents alone.
    const std::string text = BurnCopyText(Txt->Text());
    if (text.empty())
        return;
    SkipOnError([&] {
        ClipboardClear();
        ClipboardSetText(text);
    });
}

void BurnEditor::SaveData() {
    std::string name;
    SkipOnError([&] { BurnSaveGraph(name); });
}

} // namespace tarvo

// The gallery form: every control of the set on one form, set up as the windows set them, in
// the look of one panel style at a time. The colour walk of a style change is stood in for by
// setting every control's ForeColor and LabelColor, as the colour scheme does.
#pragma once

#include "platform/toolkit/colour.h"
#include "platform/toolkit/form.h"
#include "startup/named_colours.h"
#include "state/settings.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/check_row.h"
#include "ui/controls/drop_list.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/push_button.h"
#include "ui/controls/text_label.h"

#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {

// SetStyle gives back to the form, the labels and the buttons, fore to every control, icons to
// ColorPanelsIcons and field to the text boxes. The values in use are all greys, so the order of
// the colour bytes makes no difference to them.
struct StyleColours {
    int32_t back, fore, icons, field;
};

// The back, text and glyph colours of the three styles' default schemes.
inline StyleColours GalleryColours(int32_t style) {
    // Style 0 and any unknown number share the default. It differs from style 2 only in its glyph
    // colour, 0x404040 instead of black.
    switch (style) {
    case 1:
        return {0x303030, 0xE0E0E0, 0xE0E0E0, 0x202020};
    case 2:
        return {0xF0F0F0, 0x000000, 0x000000, 0xFFFFFF};
    default:
        return {0xF0F0F0, 0x000000, 0x404040, 0xFFFFFF};
    }
}

// Build it while the controls' fixture is set up. SetStyle writes the globals PanelsStyle and
// ColorPanelsIcons and leaves them changed, so the fixture that uses the gallery has to put them
// back.
class Gallery {
public:
    Gallery() : form(nullptr) {
        form.SetCaption("Gallery");
        // The widest rows end at x = 420 (10 + 410, or 360 + 60 for the last button), which leaves
        // a margin of 10 on the right as on the left.
        form.resize(430, 340);
        QWidget *c = form.Client();
        c->setAutoFillBackground(true);
        // Each control must pass through here: SetStyle walks the controls vector, and one that is
        // not in it would keep its old colours.
        auto add = [this](ControlFrame *control, QRect at, std::vector<DesignEntry> design) {
            control->setGeometry(at);
            control->ApplyDesign(design);
            controls.push_back(control);
        };
        // Has no Checked entry on purpose of comparison: a released or pressed box that is
        // unchecked shows the bare skin, and so does the first Check3 row with its 0. Checking
        // either would break the pixel comparisons in the gallery's cases.
        add(check = new Check(c, "Check"), {10, 10, 130, 15}, {{"Caption", std::string("Check")}});
        add(checked = new Check(c, "Checked"), {150, 10, 130, 15},
            {{"Checked", true}, {"Caption", std::string("Checked")}});
        add(checkR = new CheckR(c, "CheckR"), {290, 10, 130, 15},
            {{"Checked", true}, {"Caption", std::string("CheckR")}});
        add(check2 = new Check2(c, "Check2"), {10, 35, 410, 15},
            {{"Checked", true},
             {"Caption", std::string("Cities")},
             {"Caption2", std::string("Labels")},
             {"ToolTip", std::string("Cities of the world")},
             {"ToolTip2", std::string("Labels of the cities")}});
        const int32_t rows[] = {0, 1, 6, 9};
        for (int i = 0; i < 4; ++i) {
            auto *r = new Check3(c, "Check3", i);
            add(r, {10, 60 + 22 * i, 410, 15},
                {{"Checked", rows[i]},
                 {"Active", 16},
                 {"Caption", "Check3, Checked " + std::to_string(rows[i])}});
            check3.push_back(r);
        }
        add(text = new Text(c, "Text"), {10, 152, 200, 15}, {{"Caption", std::string("Text")}});
        add(textRight = new Text(c, "TextRight"), {220, 152, 200, 15},
            {{"Caption", std::string("Pause Save Log")}, {"Alignment", 1}});
        add(edit = new Edit(c, "Mass"), {10, 177, 200, 15},
            {{"Caption", std::string("Mass")},
             {"Text", std::string("1476kg")},
             {"Numeric", true},
             {"BackColor", 0xFFFFFF}});
        add(editRight = new Edit(c, "Angle"), {220, 177, 200, 15},
            {{"Caption", std::string("Angle")},
             {"Text", std::string("90\xC2\xBA")},
             {"Alignment", 1},
             {"Locked", true},
             {"BackColor", 0xFFFFFF}});
        const char *lists[] = {"Default|-|Clouds|Day|Night|White", "4800 baud|9600 baud",
                               "Now|Launch"};
        const char *texts[] = {"Default", "4800 baud", "Now"};
        // One list for each menu style 0 to 2, at x = 10, 150 and 290; each starts with a text
        // that is also its first item.
        for (int i = 0; i < 3; ++i) {
            auto *d = new DropList(c, "List", i);
            add(d, {10 + 140 * i, 202, 130, 15},
                {{"Caption", "Style " + std::to_string(i)},
                 {"Text", std::string(texts[i])},
                 {"List", std::string(lists[i])},
                 {"Style", i},
                 {"BackColor", 0xFFFFFF}});
            drops.push_back(d);
        }
        const char *captions[] = {"Apply", "5", "", "", "", "v"};
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 6; ++i) {
                // The column is the style and the index runs on over both rows, so the button of
                // style 3 is 3 in the first row and 9 in the second.
                auto *b = new Button(c, "Btn", row * 6 + i);
                add(b, {10 + 70 * i, 230 + 40 * row, 60, i == 2 ? 15 : 23},
                    {{"State", i == 3},
                     {"Caption", std::string(captions[i])},
                     {"Style", i},
                     {"ToolTip", "Style " + std::to_string(i)}});
                // Overrides the State of the design above: the buttons of styles 2 and 3 both end
                // up on.
                b->SetState(i == 3 || i == 2);
                b->SetDefault(row == 1);
                buttons.push_back(b);
            }
    }

    // PanelsStyle and the scheme's colours, through the controls' setters.
    void SetStyle(int32_t style) {
        // Both globals are written before the loop, so that whatever a setter redraws already
        // finds the new style and glyph colour.
        PanelsStyle = style;
        const StyleColours k = GalleryColours(style);
        ColorPanelsIcons = k.icons;
        // Works on a copy of the palette and changes the Window role alone; the client fills its
        // background with it because the constructor turned autofill on.
        QPalette p = form.Client()->palette();
        p.setColor(QPalette::Window, ToQColor(k.back));
        form.Client()->setPalette(p);
        for (ControlFrame *c : controls) {
            c->SetForeColor(k.fore);
            // A button takes the back colour itself and is then done. The others get it as the
            // label colour, and just Edit and DropList have a field to colour as well.
            if (auto *b = dynamic_cast<Button *>(c)) {
                b->SetBackColor(k.back);
                continue;
            }
            c->SetLabelColor(k.back);
            if (auto *e = dynamic_cast<Edit *>(c))
                e->SetBackColor(k.field);
            if (auto *d = dynamic_cast<DropList *>(c))
                d->SetBackColor(k.field);
        }
    }

    // Every box shown pressed (Check3 keeps no flag: its next refresh shows it released).
    void PressAll(bool pressed) {
        check->SetPressed(pressed);
        checked->SetPressed(pressed);
        checkR->SetPressed(pressed);
        check2->SetPressed(pressed);
        check2->SetPressed2(pressed);
        for (Check3 *r : check3)
            for (int b = 1; b <= 3; ++b)
                r->SetPressed(b, pressed);
        for (DropList *d : drops)
            d->SetPressed(pressed);
        for (Button *b : buttons)
            b->SetPressed(pressed);
    }

    Form form;
    // Holds every control in the order it was added, as base pointers and without owning them; the
    // typed members below point to the same objects.
    std::vector<ControlFrame *> controls;
    Check *check, *checked;
    CheckR *checkR;
    Check2 *check2;
    std::vector<Check3 *> check3;
    Text *text, *textRight;
    Edit *edit, *editRight;
    std::vector<DropList *> drops;
    std::vector<Button *> buttons; // styles 0..5, then the same as default buttons
};

} // namespace tarvo::test

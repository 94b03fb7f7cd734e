// Stand-in windows and controls for the look walks: each records the properties set on it as
// (owner, property, value) in one log, in order; a control offers only the properties it is
// made with. The loaded window list is replaced by the stand-ins, and the colours, styles and
// system palette the walks touch come back after each case.
#pragma once

#include "../ui/ui_test_support.h"
#include "platform/toolkit/colour.h"
#include "platform/toolkit/form.h"
#include "startup/colour_values.h"
#include "startup/named_colours.h"
#include "startup/settings_keys.h"
#include "state/settings.h"
#include "ui/main/window_sets.h"
#include "ui/main/windows.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {

struct SetCall {
    std::string owner, property;
    int64_t value; // a colour, or a font's point size x 100
    bool operator==(const SetCall &) const = default;
};
inline std::vector<SetCall> &LookLog() {
    static std::vector<SetCall> log;
    return log;
}
// The calls of one owner, in order.
inline std::vector<SetCall> CallsOf(const std::string &owner) {
    std::vector<SetCall> out;
    for (const SetCall &c : LookLog())
        if (c.owner == owner)
            out.push_back(c);
    return out;
}
// Rounds to a hundredth of a point so that fonts compare as whole numbers: 8.25 points gives 825.
// A font sized in pixels has a pointSizeF of -1, and -100 + 0.5 cut toward zero gives -99.
inline int64_t Points(const QFont &f) {
    return static_cast<int64_t>(f.pointSizeF() * 100 + 0.5);
}

class LookWindow : public PanelForm {
public:
    explicit LookWindow(const std::string &name) : PanelForm(nullptr), name_(name) {
        setObjectName(QString::fromStdString(name));
    }
    // The entry is written before Form answers, so the call is recorded whatever Form returns.
    bool TrySetBackColor(int32_t c) override {
        LookLog().push_back({name_, "BackColor", c});
        return Form::TrySetBackColor(c);
    }
    bool TrySetForeColor(int32_t c) override {
        LookLog().push_back({name_, "ForeColor", c});
        return Form::TrySetForeColor(c);
    }
    bool TrySetFont(const QFont &f) override {
        LookLog().push_back({name_, "Font", Points(f)});
        return Form::TrySetFont(f);
    }
    const std::string &Name() const { return name_; }

private:
    std::string name_;
};

// Which properties a stand-in control has.
struct Has {
    bool back = true, fore = true, label = true, font = true, symbol = true, holds = false;
};

class LookControl : public QWidget, public StyleTarget {
public:
    LookControl(QWidget *parent, const std::string &owner, const std::string &name, Has has = {})
        : QWidget(parent), owner_(owner + "." + name), has_(has) {
        setObjectName(QString::fromStdString(name));
    }
    bool TrySetBackColor(int32_t c) override { return Set(has_.back, "BackColor", c, back); }
    bool TrySetForeColor(int32_t c) override { return Set(has_.fore, "ForeColor", c, fore); }
    bool TrySetLabelColor(int32_t c) override { return Set(has_.label, "LabelColor", c, label); }
    // An absent property reads as nullopt, not as the starting value held in the field.
    std::optional<int32_t> BackColorProperty() const override {
        return has_.back ? std::optional<int32_t>(back) : std::nullopt;
    }
    std::optional<int32_t> ForeColorProperty() const override {
        return has_.fore ? std::optional<int32_t>(fore) : std::nullopt;
    }
    bool TrySetFont(const QFont &f) override {
        if (!has_.font)
            return false;
        LookLog().push_back({owner_, "Font", Points(f)});
        font_ = f;
        return true;
    }
    bool TrySetSymbolFont(const QFont &f) override {
        if (!has_.symbol)
            return false;
        LookLog().push_back({owner_, "SymbolFont", Points(f)});
        symbolFont = f;
        return true;
    }
    std::optional<QFont> FontProperty() const override { return font_; }
    bool HoldsControls() const override { return has_.holds; }

    // Three different starting values, so a property left unwritten or written to the wrong field
    // shows in a comparison.
    int32_t back = 0x11, fore = 0x22, label = 0x33;
    QFont font_, symbolFont;

private:
    // A refused property returns before the log and the field are touched, so the attempt leaves
    // no trace in either.
    bool Set(bool has, const char *property, int32_t c, int32_t &slot) {
        if (!has)
            return false;
        LookLog().push_back({owner_, property, c});
        slot = c;
        return true;
    }
    std::string owner_;
    Has has_;
};

inline std::array<int32_t, SystemColourCount> LookPalette() {
    std::array<int32_t, SystemColourCount> t{};
    // Indices not set below share one grey, which differs from the four set by hand.
    t.fill(0x808080);
    t[5] = 0xFFFFFF;
    t[13] = 0x996633; // highlight
    t[15] = 0xF0F0F0;
    t[18] = 0x102030; // button text
    return t;
}

class LookTest : public ::testing::Test {
protected:
    LookTest() { UiApp(); }
    void SetUp() override {
        SetSystemColours(LookPalette());
        savedSource_ = SystemColourSource;
        SystemColourSource = [](int32_t index) { return GetSysColor(index); };
        // The order must match vars in TearDown, which puts the values back by position; a new
        // variable goes into both lists at the same place.
        saved_ = {ColorTheme,           PanelsStyle,           SchemeForeColor,
                  SchemeReportColor,    ColorPanelsBackground, ColorPanelsButtons,
                  ColorPanelsIcons,     ColorViewerWindow,     ColorModelWindow,
                  ColorViewerBackground, ColorReportBackground, ColorModelBackground};
        if (!NamedColoursBuilt())
            ColorsUpdate(0);
        LookLog().clear();
        // windows_ is read at each call, so windows added after SetUp are listed too.
        LoadedWindowSource = [this] {
            std::vector<ListedWindow> list;
            for (auto &w : windows_)
                list.push_back({w->Name(), w.get()});
            return list;
        };
    }
    void TearDown() override {
        // The source captures this fixture and hands out raw pointers to its windows, so it is
        // dropped before they are destroyed.
        LoadedWindowSource = nullptr;
        windows_.clear();
        ResetSystemColours();
        SystemColourSource = savedSource_;
        int32_t *vars[] = {&ColorTheme,           &PanelsStyle,           &SchemeForeColor,
                           &SchemeReportColor,    &ColorPanelsBackground, &ColorPanelsButtons,
                           &ColorPanelsIcons,     &ColorViewerWindow,     &ColorModelWindow,
                           &ColorViewerBackground, &ColorReportBackground, &ColorModelBackground};
        for (size_t i = 0; i < saved_.size(); ++i)
            *vars[i] = saved_[i];
    }
    // The vector holds pointers, so the returned reference stays valid when later windows make it
    // grow.
    LookWindow &AddWindow(const std::string &name) {
        windows_.push_back(std::make_unique<LookWindow>(name));
        return *windows_.back();
    }
    // The Qt parent owns the control and deletes it; the log names it by owner and name joined
    // with a dot, as in "Setup.Btn".
    LookControl &AddControl(QWidget &parent, const std::string &owner, const std::string &name,
                            Has has = {}) {
        return *new LookControl(&parent, owner, name, has);
    }
    LookControl &AddControl(LookWindow &w, const std::string &name, Has has = {}) {
        return AddControl(*w.Client(), w.Name(), name, has);
    }

    std::vector<std::unique_ptr<LookWindow>> windows_;
    std::vector<int32_t> saved_;
    int32_t (*savedSource_)(int32_t) = nullptr;
};

} // namespace tarvo::test

// The font holders as the settings reach them: a FontControl over a holder found when it is
// used (a window by name, a picture box of Main), and the hidden window that holds the panels
// font and text colour while the Setup window is not built. The real Setup window takes over by
// registering under the same name.
#pragma once

#include "common/value_helpers.h"
#include "ui/main/windows.h"

#include <functional>
#include <string>

namespace tarvo {

class StyleTarget;

class HolderFontControl : public FontControl {
public:
    explicit HolderFontControl(std::function<StyleTarget *()> holder)
        : holder_(std::move(holder)) {}
    // SetFont of the holder with height -1; a size outside 0 to 200 points keeps the holder's.
    void SetFont(const std::string &name, float size, bool bold, bool italic) override;
    void SetTextColor(int32_t colour) override; // resolved first
    // The settings text of the holder's font and text colour (FontToText); "" without one.
    std::string Text() const;
    // The holder's text colour; fallback without one.
    int32_t TextColour(int32_t fallback) const;

private:
    std::function<StyleTarget *()> holder_;
};

// A hidden window of its own: Activate leaves it hidden, so neither start-up nor the Panels
// menu ever shows it.
class SetupStandIn : public PanelForm {
public:
    explicit SetupStandIn(Form *owner);
    void Activate(const ActivateArgs &) override {}
};

} // namespace tarvo

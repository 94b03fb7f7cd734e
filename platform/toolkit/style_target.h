// The colour and font properties that the program's look walks set on windows and controls, as
// optional members: a control offers the ones it has, and a setter it lacks does nothing and
// answers false, so that a walk passes the control over and goes on. Colours are 0x00BBGGRR or
// system colours (colour.h), kept unresolved.
#pragma once

#include <QFont>
#include <cstdint>
#include <optional>

namespace tarvo {

class StyleTarget {
public:
    virtual ~StyleTarget() = default;

    // BackColor, ForeColor and the program's own controls' LabelColor.
    virtual bool TrySetBackColor(int32_t) { return false; }
    virtual bool TrySetForeColor(int32_t) { return false; }
    virtual bool TrySetLabelColor(int32_t) { return false; }
    virtual std::optional<int32_t> BackColorProperty() const { return std::nullopt; }
    virtual std::optional<int32_t> ForeColorProperty() const { return std::nullopt; }

    // Font, and the write-only SymbolFont of the controls with glyphs.
    virtual bool TrySetFont(const QFont &) { return false; }
    virtual bool TrySetSymbolFont(const QFont &) { return false; }
    virtual std::optional<QFont> FontProperty() const { return std::nullopt; }

    // True for a container (a picture box) whose own controls a walk visits as well.
    virtual bool HoldsControls() const { return false; }
};

} // namespace tarvo

// The propellant editor's fields as its headless logic reads and writes them, keyed by control
// name: "Active(1)".."Active(6)", "Mix(i)", "Component(i)", "Chamber", "Nozzle", "Ratio", "Temp",
// "Density", "Cost", "Class", "Curve", "Hypergolic", "Volume", "IspSL", "IspV", "Fuel" (the
// propellant list's edit text) and "CalcProp" (the Calc button's caption), and the species
// list. The window binds its controls to this model; every text written raises the field's
// change at once, as the controls do.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarvo {

// A control's place in pixels of the window's client.
struct FieldRect {
    int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const FieldRect &) const = default;
};

class PropellantEditorModel {
public:
    virtual ~PropellantEditorModel() = default;

    // "" for a field that does not exist.
    virtual std::string Text(const std::string &field) const = 0;
    // Writes the text and raises the field's change (also for the same text, as an edit box
    // does not: callers that must not rewrite compare first).
    virtual void SetText(const std::string &field, const std::string &text) = 0;
    virtual bool Checked(const std::string &field) const = 0;
    // No click is raised.
    virtual void SetChecked(const std::string &field, bool on) = 0;

    // Caret and selection of an edit field; length -1 selects to the end.
    virtual int32_t SelStart(const std::string &field) const = 0;
    virtual int32_t SelLength(const std::string &field) const = 0;
    virtual void SetSelection(const std::string &field, int32_t start, int32_t length) = 0;
    virtual void Focus(const std::string &field) = 0;
    virtual void Redraw(const std::string &) {}

    // The species list: its count, the selected index (-1 none) and its text. Selecting raises
    // the list's click, as the list box does.
    virtual int32_t ListCount() const = 0;
    virtual int32_t ListIndex() const = 0;
    virtual std::string ListText() const = 0;
    virtual void SetListIndex(int32_t index) = 0;

    virtual FieldRect Place(const std::string &field) const = 0;
    virtual void PlaceCursor(const FieldRect &rect) = 0;

    int32_t Pos = 1;              // current component row 1..6
    bool Filling = false;         // the editor writes the component fields itself
    bool SkipListClick = false;   // the next list click came from the editor
    bool CompletionArmed = false; // the next component change may complete the name
};

// The model in memory, for the headless callers and the tests: change and click events go to
// Change and ListClick.
class PropellantEditorFields : public PropellantEditorModel {
public:
    PropellantEditorFields();

    std::string Text(const std::string &field) const override;
    void SetText(const std::string &field, const std::string &text) override;
    bool Checked(const std::string &field) const override;
    void SetChecked(const std::string &field, bool on) override;
    int32_t SelStart(const std::string &field) const override;
    int32_t SelLength(const std::string &field) const override;
    void SetSelection(const std::string &field, int32_t start, int32_t length) override;
    void Focus(const std::string &field) override { Focused = field; }
    int32_t ListCount() const override { return static_cast<int32_t>(Species.size()); }
    int32_t ListIndex() const override { return listIndex_; }
    std::string ListText() const override;
    void SetListIndex(int32_t index) override;
    FieldRect Place(const std::string &field) const override;
    void PlaceCursor(const FieldRect &rect) override { Cursor = rect; }

    std::function<void(const std::string &field)> Change;
    std::function<void()> ListClick;
    std::vector<std::string> Species;
    std::string Focused;
    FieldRect Cursor;

private:
    struct Field {
        std::string text;
        bool checked = false;
        int32_t selStart = 0, selLength = 0;
    };
    std::unordered_map<std::string, Field> fields_; // read at every point of the sweeps
    int32_t listIndex_ = -1;
};

// "Mix(3)".
std::string RowField(const char *name, int32_t row);

} // namespace tarvo

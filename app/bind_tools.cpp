/*
 * Binds the notepad calculator, the tool hooks and the map, and ties the notepad window to its
 * startup row. Load creates the window, registers it and then points the placement, check and text
 * entries at it; Unload undoes this before the window is deleted. Those entries reach the window
 * without testing it, so they must not outlive it.
 */
#include "app/bind_areas.h"

#include "platform/toolkit/application.h"
#include "startup/preset_hooks.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "tools/tool_hooks.h"
#include "tools/windows/notepad_window.h"
#include "ui/main/main_window.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"

#include <QPointer>

namespace tarvo {

namespace {

QPointer<NotepadWindow> notepad;

void BindNotepadEntries(NotepadWindow &n) {
    WindowEntry &w = Window("Notepad");
    w.placementText = [&n] { return PlacementToText(n); };
    w.applyPlacement = [&n](const std::string &t) { TextToPlacement(n, t); };
    w.visible = [&n] { return n.isVisible(); };
    for (auto [name, item] : {std::pair{"Notepad.UseCalc", n.mnUseCalc},
                              std::pair{"Notepad.FixedFont", n.mnFixedFont}}) {
        CheckEntry &c = Check(name);
        // Read before get is replaced, since Checked would then ask the new menu item instead of
        // the earlier state. SetChecked below passes the value on through the new setter: a held
        // true ticks the item and updates the font.
        const bool held = c.Checked();
        c.get = [item] { return item->Checked(); };
        c.set = [item, &n](bool on) {
            item->SetChecked(on);
            n.SetTextFont();
        };
        c.SetChecked(held);
    }
}

void UnbindNotepadEntries() {
    WindowEntry &w = Window("Notepad");
    w.placementText = {};
    w.applyPlacement = {};
    w.visible = {};
    for (const char *name : {"Notepad.UseCalc", "Notepad.FixedFont"}) {
        CheckEntry &c = Check(name);
        // Saves the item's state while get can still read it, so the choice survives the window
        // and is taken up by the next Load.
        c.held = c.Checked();
        c.get = {};
        c.set = {};
    }
}

} // namespace

void BindTools(MainWindow &main) {
    NotepadCalc.DeliverInput = [] { DoEvents(); };
    auto &p = PresetHooks;
    p.DefineVariable = [](const std::string &piece) {
        std::string name = piece;
        NotepadCalc.DefineVar(name, false);
    };
    p.VariableList = [] { return NotepadCalc.VarFileText(); };

    auto &t = ToolHooks;
    t.ScrollReport = [](int32_t amount, bool relative, bool force, bool back) {
        CallService(MainServices.ScrollReport, amount, relative, force, back);
    };
    t.UpdateMaterials = [] { CallService(MainServices.UpdateMaterials); };
    BindMap(main);

    if (StartupWindow *row = FindStartupWindow("Notepad")) {
        row->Load = [&main] {
            notepad = new NotepadWindow(&main);
            RegisterWindow("Notepad", notepad);
            BindNotepadEntries(*notepad);
            // Bound only while the window exists: without it the notes file stays as it is.
            PresetHooks.NotepadText = [] { return notepad->NotepadText(); };
            PresetHooks.SetNotepadText = [](const std::string &text) {
                notepad->SetNotepadText(text);
            };
        };
        row->Unload = [] {
            // The text hooks go before the window does, because they dereference notepad without a
            // test.
            PresetHooks.NotepadText = {};
            PresetHooks.SetNotepadText = {};
            UnbindNotepadEntries();
            RegisterWindow("Notepad", nullptr);
            delete notepad.data();
        };
    }
}

} // namespace tarvo

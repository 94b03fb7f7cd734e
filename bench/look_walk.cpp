// The panel style key and a panels font change on a loaded form holding as many skinned controls
// as the Options window (about 230: check boxes, fields, drop lists and buttons). Goals: under
// 100 ms per SetPanelsStyle(-1, true) and under 200 ms per ApplyFonts(none, true), so that both
// feel instant.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" env QT_QPA_PLATFORM=xcb build/bench/look_walk
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "state/settings.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/drop_list.h"
#include "ui/controls/edit_field.h"
#include "ui/controls/push_button.h"
#include "ui/main/note.h"
#include "ui/main/window_sets.h"
#include "ui/main/windows.h"
#include "ui/settings/colour_schemes.h"
#include "ui/settings/user_fonts.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

namespace {

using namespace tarvo;

QApplication &App() {
    static int argc = 1;
    static char name[] = "look_walk";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        QApplication::setAttribute(Qt::AA_Use96Dpi);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The Options window's share of controls, on a shown form; the Setup stand-in holds the font.
struct Desk {
    std::unique_ptr<NoteWindow> note;
    PanelForm options{nullptr}, setup{nullptr};

    Desk() {
        note = std::make_unique<NoteWindow>(nullptr); // the skins' images
        RegisterWindow("Note", note.get());
        QWidget *c = options.Client();
        for (int i = 0; i < 120; ++i)
            (new Check(c, "Tool", i))->setGeometry(4 + (i % 6) * 130, 4 + (i / 6) * 18, 125, 17);
        for (int i = 0; i < 50; ++i)
            (new Edit(c, "Field", i))->setGeometry(4 + (i % 5) * 150, 370 + (i / 5) * 20, 145, 19);
        for (int i = 0; i < 40; ++i)
            (new DropList(c, "List", i))->setGeometry(4 + (i % 5) * 150, 580 + (i / 5) * 20, 145,
                                                      19);
        for (int i = 0; i < 20; ++i)
            (new Button(c, "Tab", i))->setGeometry(4 + (i % 10) * 76, 750 + (i / 10) * 24, 72, 22);
        options.Move(0, 0, 800 * 15, 830 * 15);
        options.Show();
        QFont f("DejaVu Sans");
        f.setPointSizeF(8.25);
        setup.TrySetFont(f);
        LoadedWindowSource = [this] {
            return std::vector<ListedWindow>{{"Setup", &setup}, {"Options", &options}};
        };
        for (int i = 0; i < 20; ++i)
            DoEvents();
    }
    ~Desk() {
        LoadedWindowSource = nullptr;
        RegisterWindow("Note", nullptr);
    }
};

Desk &TheDesk() {
    App();
    static Desk desk;
    return desk;
}

void BM_SetPanelsStyle(benchmark::State &state) {
    Desk &d = TheDesk();
    for (auto _ : state) {
        SetPanelsStyle(-1, true);
        DoEvents(); // the repaint of the new skins
    }
    benchmark::DoNotOptimize(d.options.isVisible());
}
BENCHMARK(BM_SetPanelsStyle)->Unit(benchmark::kMillisecond);

void BM_ApplyFonts(benchmark::State &state) {
    Desk &d = TheDesk();
    double size = 8.25;
    for (auto _ : state) {
        size = size == 8.25 ? 9 : 8.25; // a real change each time
        QFont f = *d.setup.FontProperty();
        f.setPointSizeF(size);
        d.setup.TrySetFont(f);
        ApplyFonts(nullptr, true);
        DoEvents();
    }
}
BENCHMARK(BM_ApplyFonts)->Unit(benchmark::kMillisecond);

} // namespace

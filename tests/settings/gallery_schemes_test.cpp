// The gallery form standing as the Setup window on a real X server: every theme, then the style
// key, through the colour walk itself. The boxes are read back against the skins of the style the
// theme brings, the form against the theme's panels background; screenshots are kept when a case
// fails, or written to $TARVO_GALLERY_DIR.
#include "../controls/controls_support.h"
#include "../controls/gallery.h"
#include "../ui/shot_folder.h"
#include "platform/toolkit/picture_box.h"
#include "startup/colour_values.h"
#include "startup/settings_keys.h"
#include "ui/main/window_sets.h"
#include "ui/settings/colour_schemes.h"

#include <QDir>

namespace tarvo {
namespace {

class GalleryThemes : public test::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        SetFontMeasure(nullptr);
        savedSource_ = SystemColourSource;
        SystemColourSource = [](int32_t index) { return GetSysColor(index); };
        saved_ = {ColorTheme, PanelsStyle, SchemeForeColor, ColorPanelsBackground,
                  ColorPanelsButtons, ColorPanelsIcons, ColorModelWindow};
        if (!NamedColoursBuilt())
            ColorsUpdate(0);
        LoadedWindowSource = [this] {
            return std::vector<ListedWindow>{{"Setup", &gallery_.form}};
        };
    }
    void TearDown() override {
        LoadedWindowSource = nullptr;
        SystemColourSource = savedSource_;
        int32_t *vars[] = {&ColorTheme,         &PanelsStyle,        &SchemeForeColor,
                           &ColorPanelsBackground, &ColorPanelsButtons, &ColorPanelsIcons,
                           &ColorModelWindow};
        for (size_t i = 0; i < saved_.size(); ++i)
            *vars[i] = saved_[i];
        ControlsTest::TearDown();
    }
    QImage Shot(const QString &name) {
        const QImage img = gallery_.form.Client()->grab().toImage();
        shots_.Save(img, name);
        const QString dir = qEnvironmentVariable("TARVO_GALLERY_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            img.save(dir + "/" + name);
        }
        return img;
    }
    QImage Box(const QImage &form, PictureBox &box) {
        const QPoint at = box.mapTo(gallery_.form.Client(), QPoint(0, 0));
        return form.copy(QRect(at, box.size())).convertToFormat(QImage::Format_RGB32);
    }

    test::Gallery gallery_;
    test::ShotFolder shots_;
    std::vector<int32_t> saved_;
    int32_t (*savedSource_)(int32_t) = nullptr;
};

TEST_F(GalleryThemes, EveryThemeReskinsAndRecoloursTheControls) {
    test::WindowManager();
    gallery_.form.move(40, 40);
    gallery_.form.Show();
    test::WaitFramed(gallery_.form);
    const NoteWindow &n = Note();
    PanelsStyle = 0;
    for (int32_t theme = 0; theme <= 5; ++theme) {
        SCOPED_TRACE(theme);
        ApplyColors(theme, false);
        test::Sync();
        const QImage form = Shot(QString("theme-%1.png").arg(theme));
        const QImage &skin = theme == 1 ? n.cUnPressedB : n.cUnPressed;
        EXPECT_EQ(Box(form, *gallery_.check->Btn), skin.convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(form.pixelColor(form.width() - 3, form.height() - 3),
                  ToQColor(ColorPanelsBackground));
        // The walk gives the theme's references; the selector's walk after it resolves the
        // named colours.
        EXPECT_EQ(SysColor(gallery_.check->LabelColor()), SysColor(ColorPanelsBackground));
        EXPECT_EQ(SysColor(gallery_.check->ForeColor()), SysColor(SchemeForeColor));
    }
    // The style key: flat controls, then the Black theme's dark skins again.
    SetPanelsStyle(-1, true);
    test::Sync();
    QImage form = Shot("theme-5-flat.png");
    EXPECT_EQ(PanelsStyle, 2);
    EXPECT_TRUE(gallery_.check->Btn->Picture().isNull());
    ApplyColors(1, false);
    SetPanelsStyle(-1, true);
    test::Sync();
    form = Shot("theme-1-black-3d.png");
    EXPECT_EQ(PanelsStyle, 1);
    EXPECT_EQ(Box(form, *gallery_.check->Btn),
              n.cUnPressedB.convertToFormat(QImage::Format_RGB32));
    gallery_.form.Hide();
}

} // namespace
} // namespace tarvo

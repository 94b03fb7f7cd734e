#include "ui/settings/settings_look.h"

#include "platform/toolkit/form.h"

namespace tarvo {

void SetSettingsLook(Form &form) {
    QFont f = form.font();
    f.setFamily("Tahoma");
    f.setPointSizeF(8.25);
    form.setFont(f);
    form.SetKeyPreview(true);
    form.setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    form.setWindowFlag(Qt::WindowMaximizeButtonHint, false);
}

} // namespace tarvo

/*
 * Changes only the family and point size of the window's font, so its weight and slant stay as
 * they were.
 */
#include "ui/settings/settings_look.h"

#include "platform/toolkit/form.h"
#include "platform/toolkit/window_kind.h"

namespace tarvo {

void SetSettingsLook(Form &form) {
    QFont f = form.font();
    f.setFamily("Tahoma");
    f.setPointSizeF(8.25);
    form.setFont(f);
    form.SetKeyPreview(true);
    SetTitleBoxes(form, false, false);
}

} // namespace tarvo

// The look the settings windows share.
#pragma once

namespace tarvo {

class Form;

// "Tahoma" 8.25, key preview, no minimise or maximise button.
void SetSettingsLook(Form &form);

} // namespace tarvo

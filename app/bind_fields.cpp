#include "app/bind_areas.h"

namespace tarvo {

// The field and weather drawers are plain calls of the globe and flat passes, and the magnetic
// model is opened at start-up; nothing of theirs goes through the window layer.
void BindFields(MainWindow &) {}

} // namespace tarvo

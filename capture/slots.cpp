#include "capture/slots.h"

namespace tarvo::vidcap {

GstSlot::GstSlot(gpointer object) : object_(object) {
    if (object_ && g_object_is_floating(object_))
        g_object_ref_sink(object_);
}

GstSlot::~GstSlot() {
    if (!object_)
        return;
    // A pipeline is stopped before its last reference goes, so that no streaming thread
    // outlives it.
    if (GST_IS_PIPELINE(object_))
        gst_element_set_state(GST_ELEMENT(object_), GST_STATE_NULL);
    g_object_unref(object_);
}

void ReleaseSlot(void *&slot) {
    auto *object = static_cast<SlotObject *>(slot);
    slot = nullptr;
    delete object;
}

void ThrowOnError(GError *error) {
    if (!error)
        return;
    std::string text = error->message ? error->message : "GLib error";
    g_error_free(error);
    throw CaptureError(text);
}

} // namespace tarvo::vidcap

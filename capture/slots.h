// The library's objects held in a DSState record's slots, and their release.
//
// Every slot from 0 to 15 holds a SlotObject or null (each kind derives from SlotObject alone, so
// its address is the SlotObject's); releasing a slot deletes its object.
// GStreamer objects are held through GstSlot, which keeps one reference.
#pragma once

#include <gst/gst.h>

#include <stdexcept>
#include <string>

#include "capture/ds_state.h"

namespace tarvo::vidcap {

class SlotObject {
public:
    virtual ~SlotObject() = default;
};

// One reference to a GStreamer object. A pipeline's reference is also its run control: releasing
// it stops the pipeline first.
class GstSlot : public SlotObject {
public:
    // Takes over the reference (a floating one is sunk). Any GObject will do.
    explicit GstSlot(gpointer object);
    ~GstSlot() override;
    GstSlot(const GstSlot &) = delete;
    GstSlot &operator=(const GstSlot &) = delete;

    GstElement *Element() const { return GST_ELEMENT(object_); }
    gpointer Object() const { return object_; }

private:
    gpointer object_;
};

// The slot's object as a T, or nullptr when the slot is empty or holds something else.
template <class T> T *SlotAs(void *slot) {
    return slot ? dynamic_cast<T *>(static_cast<SlotObject *>(slot)) : nullptr;
}

inline void *&Slot(DSState &state, int index) { return (&state.GraphBuilder)[index]; }

// Releases the object of one slot and empties it.
void ReleaseSlot(void *&slot);

// A failure of a library call, carrying GLib's text where it gave one.
class CaptureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws CaptureError for a GLib error, which it frees.
void ThrowOnError(GError *error);

} // namespace tarvo::vidcap

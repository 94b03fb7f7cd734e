#include "capture/devices.h"

#include <cstdlib>
#include <cstring>

namespace tarvo::vidcap {

namespace {

constexpr const char *TestDevicesVariable = "VIDCAP_TEST_DEVICES";
constexpr size_t NameLimit = 255;

// Splits at `separator`; empty parts are kept.
std::vector<std::string> Split(const std::string &text, char separator, size_t maxParts) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (parts.size() + 1 < maxParts) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos)
            break;
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

int32_t SmallNumber(const std::string &text) {
    char *end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str() && value > 0 && value <= 8192 ? int32_t(value) : 0;
}

struct Listed {
    std::string name;
    GstDevice *device = nullptr; // a reference, or null for a test device
    TestDevice test;
};

class DeviceList {
public:
    explicit DeviceList(bool video) {
        if (TestDevicesActive()) {
            for (TestDevice &t : TestDevices())
                if (t.video == video)
                    Add(t.name.c_str(), nullptr, t);
            return;
        }
        GstDeviceMonitor *monitor = gst_device_monitor_new();
        gst_device_monitor_add_filter(monitor, video ? "Video/Source" : "Audio/Source", nullptr);
        GList *devices = gst_device_monitor_get_devices(monitor);
        for (GList *d = devices; d; d = d->next) {
            auto *device = GST_DEVICE(d->data);
            gchar *name = gst_device_get_display_name(device);
            Add(name, device, {});
            g_free(name);
        }
        g_list_free_full(devices, gst_object_unref);
        gst_object_unref(monitor);
    }
    ~DeviceList() {
        for (Listed &l : items_)
            if (l.device)
                gst_object_unref(l.device);
    }
    DeviceList(const DeviceList &) = delete;
    DeviceList &operator=(const DeviceList &) = delete;

    // Every device the class has, also those whose names were unusable.
    size_t Found() const { return found_; }
    const std::vector<Listed> &Items() const { return items_; }

private:
    void Add(const char *rawName, GstDevice *device, TestDevice test) {
        ++found_;
        std::string name = SafeDeviceName(rawName);
        if (name.empty())
            return;
        test.name = name;
        items_.push_back({name, device ? GST_DEVICE(gst_object_ref(device)) : nullptr, test});
    }

    size_t found_ = 0;
    std::vector<Listed> items_;
};

} // namespace

bool TestDevicesActive() { return std::getenv(TestDevicesVariable) != nullptr; }

std::vector<TestDevice> TestDevices() {
    std::vector<TestDevice> devices;
    const char *value = std::getenv(TestDevicesVariable);
    if (!value)
        return devices;
    for (const std::string &entry : Split(value, ';', SIZE_MAX)) {
        std::vector<std::string> f = Split(entry, ',', 5);
        if (f.size() != 5 || (f[0] != "video" && f[0] != "audio"))
            continue;
        TestDevice t;
        t.video = f[0] == "video";
        t.size = {SmallNumber(f[1]), SmallNumber(f[2])};
        t.look = f[3];
        t.name = f[4];
        if (t.video && (t.size.width == 0 || t.size.height == 0))
            t.size = {640, 480};
        devices.push_back(t);
    }
    return devices;
}

std::string SafeDeviceName(const char *name) {
    if (!name)
        return {};
    std::string safe(name);
    for (char &c : safe)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    if (safe.size() > NameLimit) {
        size_t cut = NameLimit;
        // Back off over continuation bytes so that no character is split.
        while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80)
            --cut;
        safe.resize(cut);
    }
    if (safe.find_first_not_of(' ') == std::string::npos)
        return {};
    return safe;
}

CaptureDevice::CaptureDevice(GstDevice *device, bool video, std::string name)
    : device_(GST_DEVICE(gst_object_ref(device))), video_(video), name_(std::move(name)) {}

CaptureDevice::CaptureDevice(TestDevice test)
    : video_(test.video), name_(test.name), test_(std::move(test)) {}

CaptureDevice::~CaptureDevice() {
    if (device_)
        gst_object_unref(device_);
}

std::string CaptureDevice::ControlNode() const {
    if (!device_ || !video_)
        return {};
    GstStructure *props = gst_device_get_properties(device_);
    if (!props)
        return {};
    std::string node;
    const gchar *api = gst_structure_get_string(props, "device.api");
    if (api && std::strcmp(api, "v4l2") == 0) {
        const gchar *path = gst_structure_get_string(props, "api.v4l2.path");
        if (!path)
            path = gst_structure_get_string(props, "device.path");
        if (path)
            node = path;
    }
    gst_structure_free(props);
    return node;
}

std::vector<FrameSize> CaptureDevice::Capabilities() const {
    std::vector<FrameSize> sizes;
    if (!video_)
        return sizes;
    if (!device_) {
        sizes.push_back(test_.size);
        return sizes;
    }
    GstCaps *caps = gst_device_get_caps(device_);
    if (!caps)
        return sizes;
    for (guint i = 0; i < gst_caps_get_size(caps); ++i) {
        const GstStructure *s = gst_caps_get_structure(caps, i);
        FrameSize size;
        if (!gst_structure_has_name(s, "video/x-raw") ||
            !gst_structure_get_int(s, "width", &size.width) ||
            !gst_structure_get_int(s, "height", &size.height))
            continue;
        bool known = false;
        for (const FrameSize &f : sizes)
            known = known || f == size;
        if (!known)
            sizes.push_back(size);
    }
    gst_caps_unref(caps);
    return sizes;
}

bool CaptureDevice::SelectCapability(int32_t index) {
    if (!video_ || index < 0 || size_t(index) >= Capabilities().size())
        return false;
    selected_ = index;
    return true;
}

namespace {

GstElement *TestSource(const TestDevice &t) {
    GstElement *source = gst_element_factory_make(t.video ? "videotestsrc" : "audiotestsrc", nullptr);
    if (!source)
        return nullptr;
    g_object_set(source, "is-live", TRUE, nullptr);
    if (t.video && t.look.size() == 7 && t.look[0] == '#') {
        guint rgb = guint(std::strtoul(t.look.c_str() + 1, nullptr, 16));
        gst_util_set_object_arg(G_OBJECT(source), "pattern", "solid-color");
        g_object_set(source, "foreground-color", 0xFF000000u | rgb, nullptr);
    } else if (!t.look.empty()) {
        gst_util_set_object_arg(G_OBJECT(source), t.video ? "pattern" : "wave", t.look.c_str());
    }
    return source;
}

} // namespace

GstElement *CaptureDevice::CreateSource() const {
    GstElement *source = device_ ? gst_device_create_element(device_, nullptr) : TestSource(test_);
    if (!source)
        return nullptr;
    GstElement *filter = gst_element_factory_make("capsfilter", nullptr);
    if (!filter) {
        gst_object_unref(gst_object_ref_sink(source));
        return nullptr;
    }
    GstCaps *caps = nullptr;
    std::vector<FrameSize> sizes = Capabilities();
    if (!device_ && video_)
        caps = gst_caps_new_simple("video/x-raw", "width", G_TYPE_INT, test_.size.width, "height",
                                   G_TYPE_INT, test_.size.height, "framerate", GST_TYPE_FRACTION,
                                   30, 1, nullptr);
    else if (selected_ >= 0 && size_t(selected_) < sizes.size())
        caps = gst_caps_new_simple("video/x-raw", "width", G_TYPE_INT, sizes[selected_].width,
                                   "height", G_TYPE_INT, sizes[selected_].height, nullptr);
    if (caps) {
        g_object_set(filter, "caps", caps, nullptr);
        gst_caps_unref(caps);
    }
    GstElement *bin = gst_bin_new(nullptr);
    gst_bin_add_many(GST_BIN(bin), source, filter, nullptr);
    GstPad *pad = gst_element_get_static_pad(filter, "src");
    bool ok = gst_element_link(source, filter) &&
              gst_element_add_pad(bin, gst_ghost_pad_new("src", pad));
    gst_object_unref(pad);
    if (!ok) {
        gst_object_unref(gst_object_ref_sink(bin));
        return nullptr;
    }
    return bin;
}

int32_t BindDevice(bool video, const char *name, void **filter, int32_t ordinal) {
    DeviceList list(video);
    if (list.Found() == 0)
        return 0;
    size_t length = std::strlen(name);
    for (const Listed &l : list.Items()) {
        if (l.name.compare(0, length, name, length) != 0 || l.name.size() < length)
            continue;
        if (--ordinal > 0)
            continue;
        if (!filter)
            return 1;
        *filter = nullptr;
        *filter = l.device ? static_cast<SlotObject *>(new CaptureDevice(l.device, video, l.name))
                           : new CaptureDevice(l.test);
        return 1;
    }
    return 1;
}

int32_t EnumerateDevices(bool video, char *names, void **filter, int32_t ordinal) {
    if (!names)
        return 0;
    if (names[0] != '\0')
        return BindDevice(video, names, filter, ordinal);
    DeviceList list(video);
    if (list.Found() == 0)
        return 0;
    // Whole lines only, and room for the terminator.
    size_t used = 0;
    for (const Listed &l : list.Items()) {
        if (used + l.name.size() + 2 + 1 > size_t(DSDeviceListSize))
            break;
        std::memcpy(names + used, l.name.data(), l.name.size());
        used += l.name.size();
        names[used++] = '\r';
        names[used++] = '\n';
    }
    names[used] = '\0';
    return 1;
}

} // namespace tarvo::vidcap

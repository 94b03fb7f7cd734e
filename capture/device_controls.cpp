#include "capture/device_controls.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>

#include <cstring>

namespace tarvo::vidcap {

namespace {

class Node {
public:
    explicit Node(const std::string &path) : fd_(path.empty() ? -1 : v4l2_open(path.c_str(), O_RDWR)) {}
    ~Node() {
        if (fd_ >= 0)
            v4l2_close(fd_);
    }
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;
    bool Open() const { return fd_ >= 0; }
    int Ioctl(unsigned long request, void *arg) const { return v4l2_ioctl(fd_, request, arg); }

private:
    int fd_;
};

std::string Text(const __u8 *bytes, size_t size) {
    return std::string(reinterpret_cast<const char *>(bytes), strnlen(reinterpret_cast<const char *>(bytes), size));
}

} // namespace

std::vector<DeviceControl> ReadDeviceControls(const std::string &path) {
    std::vector<DeviceControl> controls;
    Node node(path);
    if (!node.Open())
        return controls;
    v4l2_queryctrl query{};
    query.id = V4L2_CTRL_FLAG_NEXT_CTRL;
    // A driver that loops is cut off.
    for (int guard = 0; guard < 1024 && node.Ioctl(VIDIOC_QUERYCTRL, &query) == 0; ++guard) {
        uint32_t id = query.id;
        query.id |= V4L2_CTRL_FLAG_NEXT_CTRL;
        if (query.flags & (V4L2_CTRL_FLAG_DISABLED | V4L2_CTRL_FLAG_READ_ONLY |
                           V4L2_CTRL_FLAG_INACTIVE))
            continue;
        DeviceControl c;
        c.id = id;
        c.name = Text(query.name, sizeof query.name);
        c.minimum = query.minimum;
        c.maximum = query.maximum;
        c.step = query.step > 0 ? query.step : 1;
        c.defaultValue = query.default_value;
        switch (query.type) {
        case V4L2_CTRL_TYPE_INTEGER:
            c.kind = DeviceControl::Kind::Integer;
            break;
        case V4L2_CTRL_TYPE_BOOLEAN:
            c.kind = DeviceControl::Kind::Boolean;
            break;
        case V4L2_CTRL_TYPE_MENU:
        case V4L2_CTRL_TYPE_INTEGER_MENU:
            c.kind = DeviceControl::Kind::Menu;
            for (int32_t i = query.minimum; i <= query.maximum && i - query.minimum < 256; ++i) {
                v4l2_querymenu item{};
                item.id = id;
                item.index = uint32_t(i);
                if (node.Ioctl(VIDIOC_QUERYMENU, &item) != 0)
                    continue;
                c.items.emplace_back(i, query.type == V4L2_CTRL_TYPE_MENU
                                            ? Text(item.name, sizeof item.name)
                                            : std::to_string(item.value));
            }
            break;
        case V4L2_CTRL_TYPE_BUTTON:
            c.kind = DeviceControl::Kind::Button;
            break;
        default:
            continue; // classes, strings and 64-bit values are not shown
        }
        v4l2_control current{};
        current.id = id;
        c.value = c.kind == DeviceControl::Kind::Button || node.Ioctl(VIDIOC_G_CTRL, &current) != 0
                      ? c.defaultValue
                      : current.value;
        controls.push_back(c);
    }
    return controls;
}

bool SetDeviceControl(const std::string &path, uint32_t id, int32_t value) {
    Node node(path);
    if (!node.Open())
        return false;
    v4l2_control control{};
    control.id = id;
    control.value = value;
    return node.Ioctl(VIDIOC_S_CTRL, &control) == 0;
}

} // namespace tarvo::vidcap

// The Link window's link menu: its items by control name and caption, what a click on each does
// to the link's settings, and the check marks and model lists rebuilt at every opening. The
// window builds the menu from these tables and passes each click on by the item's name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// One item of the menu tree. parent: the name of its submenu, "" for the top menu; a caption
// "-" is a separator; submenu: the item opens a submenu of that name.
struct LinkMenuEntry {
    const char *name;
    const char *caption;
    const char *parent;
    bool submenu = false;
};
// Every item in menu order (each submenu's items after its own entry). The refresh items are
// "mnRefresh1" … "mnRefresh10", the model lists "mnRoverModels", "mnStationModels" and
// "mnTrackModels" (their items are ModelListItems').
const std::vector<LinkMenuEntry> &LinkMenuEntries();

// The check of every checkable item for the current settings; modeText: the Mode box's text,
// which the type items are checked by.
struct LinkMenuCheck {
    std::string name;
    bool checked;
};
std::vector<LinkMenuCheck> LinkMenuChecks(const std::string &modeText);

// The click on an item by name (type, option, follow, refresh and phase items); false for a
// name that is none of them.
bool ClickLinkMenuItem(const std::string &name);

// The model lists: 0 rover, 1 station, 2 tracking.
constexpr int32_t kModelLists = 3;
extern const char *const ModelListNames[kModelLists];
// Brings a model list's captions (item 0 "Default" first) up to the model names (those of
// the models folder, sorted): items added, renamed
// and removed from the end. Gives the checks of the items: a name is checked when it is the
// list's model, or its default name ("Rover", "Station", "Tracking") when that is ""; item 0
// is never checked here.
std::vector<bool> SyncModelList(int32_t list, std::vector<std::string> &captions,
                                const std::vector<std::string> &names);
// A click on item index of a list with that caption: the model becomes the caption ("" for
// item 0), the models are reloaded, and for the rover the model window takes its name.
void ClickModelItem(int32_t list, int32_t index, const std::string &caption);

} // namespace tarvo

// The toolbar's built-in pictures, drawn once in code and kept for the program's life: the button
// images (16 x 16 pixels), the menu arrow (4 x 4), the button skins at their exact button sizes
// and the two background strips (1 x 30).
#pragma once

#include <QImage>
#include <memory>
#include <string>

namespace tarvo {

constexpr int ToolbarIconSize = 16;  // 240 twips at 15 twips per pixel
constexpr int ToolbarArrowSize = 4;  // 60 twips

// A button image by its name ("iReset", "iPause" ...); nullptr for an unknown name. The image
// belongs to this store.
std::shared_ptr<const QImage> ToolbarImage(const std::string &name);
std::shared_ptr<const QImage> ToolbarArrowImage();

// A skin by its name: "Focus", "Pressed" or "Active", the size letter S, M or B, the style
// letter W or B, and "2" for a double-width button ("FocusMW", "PressedSB2"); nullptr for a
// name that is not one of the thirty.
const QImage *ToolbarSkin(const std::string &name);

// The background strip of panel style 0 ("BackW") or 1 ("BackB").
const QImage &ToolbarBackStrip(int style);

} // namespace tarvo

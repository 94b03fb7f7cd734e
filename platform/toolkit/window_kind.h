// The boxes of a window's title bar beside its close box.
//
// An owned tool window has no minimise and no maximise box until it asks for them. The Motif
// hints say so to most window managers; some draw both boxes on every utility window whatever
// those hints say, and none on a toolbar, so a tool window that keeps neither box is also named
// a toolbar, with the utility kind after it for the managers that know no toolbars.
#pragma once

class QWidget;

namespace tarvo {

class Form;

void SetTitleBoxes(Form &window, bool minimise, bool maximise);
bool HasMinimiseBox(const QWidget &window);
bool HasMaximiseBox(const QWidget &window);

// Names the window's kind again. Qt names it whenever it makes the native window or changes the
// window's flags; the form calls this after each of those.
void NameWindowKind(QWidget &window);

} // namespace tarvo

// The propellant editor's rows of the propellant table: a row read into the editor's fields, the
// row built from them, and the list operations (store, delete, move) on PropellantTable and
// PropellantNames. Only the table in memory changes; the file is written at shutdown.
#pragma once

#include <string>

namespace tarvo {

class PropellantEditorModel;

// The fields of the named row after its name field (the line without its CR LF), "" when the
// table holds no such row. An empty table takes the built-in one first.
std::string PropellantRowFields(const std::string &name);

// Loads the named row into the fields: the component pairs under Filling (the rows after the
// last pair unchecked and emptied), then the chamber, exit and performance fields, then
// Search(0). False, and nothing changed, when the table has no such row.
bool LoadPropellantRow(PropellantEditorModel &fields, const std::string &name);

// The row of the fields: "|" name "|", the checked pairs with a mass above 0 and a name, "|",
// the other fields, CR LF.
std::string BuildPropellantRow(const PropellantEditorModel &fields);

// The caption of the first text that would go into the row holding a "|", CR or LF (which
// would shift the row's fields), "" when there is none.
std::string UnstorableField(const PropellantEditorModel &fields);

// "Add": stores the row under the Fuel text (nothing for an empty one). A row with an unstorable
// text is refused with a status note naming the field; false then, and the table unchanged.
bool StorePropellant(PropellantEditorModel &fields);
// "Delete": the Fuel text's row and list item.
void DeletePropellant(PropellantEditorModel &fields);
// "Move up", "Move down": the selected propellant's row and item.
void MovePropellant(bool up);

} // namespace tarvo

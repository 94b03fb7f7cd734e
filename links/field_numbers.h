// Numbers of the fields of track files and GPS logs, read without copying the field.
#pragma once

#include <string_view>

namespace tarvo {

// The leading number of the field as LeadingNumber reads it ("." decimal point, text that is no
// number 0); a value that is not finite also reads 0, so no field can put NaN or infinity into
// a track.
double FieldNumber(std::string_view field);

// The whole field, blanks around it allowed, as one finite number ("." decimal point); false
// for anything else, an empty field included (value unchanged).
bool ExactNumber(std::string_view field, double &value);

// The value of a hexadecimal digit (either case), -1 for any other character.
int HexDigitValue(char c);

} // namespace tarvo

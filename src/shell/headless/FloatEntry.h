// FloatEntry.h: numbers typed into the option dialogs' edits and shown in them again.
#pragma once

#include <string>

// The text as a float: throws EStringToFloatConvertError for a text that is no number, for "nan"
// and "inf", and for one beyond what a float holds, which would become infinity when narrowed.
float ParseFloatEntry(const std::string& text);
// The text as a double; throws EStringToFloatConvertError for no number, "nan" and "inf" and for an
// overflow.
double ParseDoubleEntry(const std::string& text);

// The shortest text that reads back as the same float ("1", "1.2").
std::string FloatText(float value);
// The shortest text that reads back as the same double ("0.33", "-0.25").
std::string DoubleText(double value);

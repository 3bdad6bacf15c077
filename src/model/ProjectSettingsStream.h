// ProjectSettingsStream.h: a project's settings in the project file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ClByteReader;
class ClByteWriter;
class St_ProjectSettings;
struct DiploidFilterRecord;

// Template name, panel stream, size-standard stream, options image, ladder index, standard dye,
// target step and analysis type. The reader applies the option corrections (MinIntensity,
// PeakCountPercent, MaxIntensity) and leaves the reader failed when the bytes run out.
void WriteProjectSettings(ClByteWriter& out, St_ProjectSettings& settings);
void ReadProjectSettings(ClByteReader& in, St_ProjectSettings& settings);

// The nine settings tags in the order written; inline tags carry their value in the list,
// the others the position of their section. Returns the number of tags.
int WriteSettingsSections(St_ProjectSettings& settings, ClByteWriter& out, std::vector<std::string>& tags,
                          std::vector<int32_t>& values);
// Applies one tag: the value itself for an inline tag, else the section at that position.
// Returns the value, or -1 when the tag is not a settings tag.
int32_t ReadSettingsSection(St_ProjectSettings& settings, ClByteReader& in, const char* tag, int32_t value);
bool IsSettingsTag(const char* tag);

// "MAIZ": 22 bytes.
void WriteDiploidFilterBlock(ClByteWriter& out, const DiploidFilterRecord& record);
void ReadDiploidFilterBlock(ClByteReader& in, DiploidFilterRecord& record);

// "LSPB"/"LSCB" values: the coefficient x 10000, rounded to the nearest integer.
int32_t ScaledCoefficient(double value);

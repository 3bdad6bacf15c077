// St_DataProcOptions.cpp: the options image, field by field, and the INI readers and writers.
#include "processing/records/St_DataProcOptions.h"

#include "core/ClByteReader.h"
#include "core/ClByteWriter.h"
#include "core/ClIniFile.h"

namespace {

using O = St_DataProcOptions;

// Field widths of the allele-call part and the raw-data part (with their fill bytes).
static_assert(2 * sizeof(O::AlleleCallParam1) + sizeof(O::MaxIntensity) + 4 * sizeof(uint8_t) +
                  3 * sizeof(float) + 6 * sizeof(int16_t) + 4 * sizeof(uint8_t) +
                  2 * sizeof(float) + 2 * sizeof(int16_t) ==
              O::kAlleleCallSize);
// The two asserts add up field widths and fill bytes, here 1+3+8+3+1+4+2+1+1 = 24 = 72-48. They
// catch a listed field that changes width, but not two swapped calls or a new member left out of
// the sum, so the sums, the writers and the readers have to change together.
static_assert(sizeof(O::AutoRawDataRange) + 3 + 2 * sizeof(O::ValidDataStart) +
                  3 * sizeof(uint8_t) + 1 + 2 * sizeof(int16_t) + 2 * sizeof(uint8_t) +
                  sizeof(O::SizeAlignMethod) + 1 ==
              O::kImageSize - O::kAlleleCallSize);

// The call order is the layout. No fill is needed here because each field already lands on a
// multiple of its own width: MaxIntensity at byte 2, the floats from 8, the 16-bit run from 20,
// the next floats at 36 and 40, ending at 48.
void WriteAlleleCallPart(const O& o, ClByteWriter& out) {
  out.U8(o.AlleleCallParam1);
  out.U8(o.AlleleCallParam2);
  out.I16(o.MaxIntensity);
  out.U8(o.AlleleCallParam3);
  out.U8(o.AlleleCallParam4);
  out.U8(o.AlleleCallParam5);
  out.U8(o.AlleleCallParam6);
  out.F32(o.AlleleCallParam7);
  out.F32(o.RejectScore);
  out.F32(o.ConfirmScore);
  out.I16(o.AutoCallAlleleRange);
  out.I16(o.CallAlleleStart);
  out.I16(o.CallAlleleEnd);
  out.I16(o.MinIntensity);
  out.I16(o.PeakCountPercent);
  out.I16(o.nNeighborPercentage);
  out.U8(o.AlleleCallParam8);
  out.U8(o.AlleleCallParam9);
  out.U8(o.AlleleCallParam10);
  out.U8(o.AlleleCallParam11);
  out.F32(o.AlleleCallParam12);
  out.F32(o.AlleleCallParam13);
  out.I16(o.AlleleCallParam14);
  out.I16(o.AlleleCallParam15);
}

// The caller has checked that the whole image remains.
void ReadAlleleCallPart(O& o, ClByteReader& in) {
  // Same order and widths as WriteAlleleCallPart, since the image carries no tags or names to find
  // a field by. Values are taken as stored, with no range check.
  o.AlleleCallParam1 = in.U8();
  o.AlleleCallParam2 = in.U8();
  o.MaxIntensity = in.I16();
  o.AlleleCallParam3 = in.U8();
  o.AlleleCallParam4 = in.U8();
  o.AlleleCallParam5 = in.U8();
  o.AlleleCallParam6 = in.U8();
  o.AlleleCallParam7 = in.F32();
  o.RejectScore = in.F32();
  o.ConfirmScore = in.F32();
  o.AutoCallAlleleRange = in.I16();
  o.CallAlleleStart = in.I16();
  o.CallAlleleEnd = in.I16();
  o.MinIntensity = in.I16();
  o.PeakCountPercent = in.I16();
  o.nNeighborPercentage = in.I16();
  o.AlleleCallParam8 = in.U8();
  o.AlleleCallParam9 = in.U8();
  o.AlleleCallParam10 = in.U8();
  o.AlleleCallParam11 = in.U8();
  o.AlleleCallParam12 = in.F32();
  o.AlleleCallParam13 = in.F32();
  o.AlleleCallParam14 = in.I16();
  o.AlleleCallParam15 = in.I16();
}

}  // namespace

void St_DataProcOptions::WriteImage(ClByteWriter& out) const {
  WriteAlleleCallPart(*this, out);
  out.U8(AutoRawDataRange);
  // Bytes 49..51, so that the 32-bit ValidDataStart begins at 52.
  out.Zeros(3);
  out.I32(ValidDataStart);
  out.I32(ValidDataEnd);
  out.U8(DoSpikeRemoval);
  out.U8(DoSaturateCorrect);
  out.U8(DoSmooth);
  // Byte 63, which puts SmoothStrength on the even offset 64.
  out.Zeros(1);
  out.I16(SmoothStrength);
  out.I16(EnhancedSmooth);
  out.U8(DoBaseline);
  out.U8(DoPullup);
  out.I8(SizeAlignMethod);
  // Byte 71 completes the 72 bytes that ReadImage demands; without it an image at the end of the
  // data would be refused.
  out.Zeros(1);
}

void St_DataProcOptions::ReadImage(ClByteReader& in) {
  // The size is tested once, before the first assignment, so 71 remaining bytes change no field.
  // There is no return value: the caller learns of the failure from the reader.
  if (!in.CanRead(kImageSize)) {
    in.Fail();
    return;
  }
  ReadAlleleCallPart(*this, in);
  AutoRawDataRange = in.U8();
  // Fill bytes are passed over unchecked; whatever they held, WriteImage puts zeros back.
  in.Skip(3);
  ValidDataStart = in.I32();
  ValidDataEnd = in.I32();
  DoSpikeRemoval = in.U8();
  DoSaturateCorrect = in.U8();
  DoSmooth = in.U8();
  in.Skip(1);
  SmoothStrength = in.I16();
  EnhancedSmooth = in.I16();
  DoBaseline = in.U8();
  DoPullup = in.U8();
  SizeAlignMethod = in.I8();
  in.Skip(1);
}

// Integer keys are read as 32-bit values and kept in the narrower fields by truncation, as the
// stored files expect ("CallAlleleStart" 70000 becomes 4464).
bool St_DataProcOptions::ReadAlleleCallOptions(const ClIniFile& ini, const std::string& section) {
  // A missing key overwrites the field with the default given here, not with the value the record
  // had. These defaults differ from the member initializers: a new record calls over 0..6000 bp,
  // one read from an empty section over 60..600.
  AutoCallAlleleRange = static_cast<int16_t>(ini.ReadInteger(section, "AutoCallAlleleRange", 1));
  CallAlleleStart = static_cast<int16_t>(ini.ReadInteger(section, "CallAlleleStart", 60));
  CallAlleleEnd = static_cast<int16_t>(ini.ReadInteger(section, "CallAlleleEnd", 600));
  MinIntensity = static_cast<int16_t>(ini.ReadInteger(section, "MinIntensity", 500));
  MaxIntensity =
      static_cast<int16_t>(ini.ReadInteger(section, "MaxIntensity", DefaultMaxIntensity));
  nNeighborPercentage = static_cast<int16_t>(ini.ReadInteger(section, "nNeighborPercentage", 20));
  RejectScore = static_cast<float>(ini.ReadFloat(section, "RejectScore", 1.0));
  ConfirmScore = static_cast<float>(ini.ReadFloat(section, "ConfirmScore", 7.0));
  return true;
}

// Writes the fields as they are held, so a 70000 truncated on reading goes back to the file as
// 4464. PeakCountPercent and the numbered parameters get no key and survive only in the image.
bool St_DataProcOptions::WriteAlleleCallOptions(ClIniFile& ini, const std::string& section) const {
  ini.WriteInteger(section, "AutoCallAlleleRange", AutoCallAlleleRange);
  ini.WriteInteger(section, "CallAlleleStart", CallAlleleStart);
  ini.WriteInteger(section, "CallAlleleEnd", CallAlleleEnd);
  ini.WriteInteger(section, "MinIntensity", MinIntensity);
  ini.WriteInteger(section, "MaxIntensity", MaxIntensity);
  ini.WriteInteger(section, "nNeighborPercentage", nNeighborPercentage);
  ini.WriteFloat(section, "RejectScore", RejectScore);
  ini.WriteFloat(section, "ConfirmScore", ConfirmScore);
  return true;
}

// SmoothStrength and the other fields without a key are not touched, so a record filled from an
// image before keeps those values.
bool St_DataProcOptions::ReadFromIni(const ClIniFile& ini, const std::string& section) {
  AutoRawDataRange = ini.ReadBool(section, "AutoRawDataRange", true) ? 1 : 0;
  ValidDataStart = ini.ReadInteger(section, "ValidDataStart", 0);
  // The scan limits are 32-bit fields and are not truncated. The default end is 30000 here,
  // against 10000 in a new record.
  ValidDataEnd = ini.ReadInteger(section, "ValidDataEnd", 30000);
  DoSmooth = ini.ReadBool(section, "DoSmooth", true) ? 1 : 0;
  EnhancedSmooth = static_cast<int16_t>(ini.ReadInteger(section, "EnhancedSmooth", 0));
  DoBaseline = ini.ReadBool(section, "DoBaseline", true) ? 1 : 0;
  DoPullup = ini.ReadBool(section, "DoPullup", true) ? 1 : 0;
  DoSpikeRemoval = ini.ReadBool(section, "DoSpikeRemoval", true) ? 1 : 0;
  DoSaturateCorrect = ini.ReadBool(section, "DoSaturateCorrect", true) ? 1 : 0;
  // Only the low eight bits are kept: 256 becomes 0 and so selects local Southern, while 200
  // becomes -56 and still counts as nonzero.
  SizeAlignMethod = static_cast<int8_t>(ini.ReadInteger(section, "SizeAlignMethod", 0));
  return ReadAlleleCallOptions(ini, section);
}

// Switches go out as booleans, so an image byte of 2 comes back from the INI as 1 and the record
// no longer compares equal. EnhancedSmooth is written as an integer and keeps its value.
bool St_DataProcOptions::WriteToIni(ClIniFile& ini, const std::string& section) const {
  ini.WriteBool(section, "AutoRawDataRange", AutoRawDataRange != 0);
  ini.WriteInteger(section, "ValidDataStart", ValidDataStart);
  ini.WriteInteger(section, "ValidDataEnd", ValidDataEnd);
  ini.WriteBool(section, "DoSmooth", DoSmooth != 0);
  ini.WriteInteger(section, "EnhancedSmooth", EnhancedSmooth);
  ini.WriteBool(section, "DoBaseline", DoBaseline != 0);
  ini.WriteBool(section, "DoPullup", DoPullup != 0);
  ini.WriteBool(section, "DoSpikeRemoval", DoSpikeRemoval != 0);
  ini.WriteBool(section, "DoSaturateCorrect", DoSaturateCorrect != 0);
  ini.WriteInteger(section, "SizeAlignMethod", SizeAlignMethod);
  // Both groups share one section, so ReadFromIni needs the same section name to find them all.
  return WriteAlleleCallOptions(ini, section);
}

// Sets two switches and leaves the other fields of the record alone. A missing key turns its
// switch on even if the record had it off.
void ReadExtraProcessOptions(DiploidFilterRecord& record, const ClIniFile& ini,
                             const std::string& section) {
  record.EnhancedPullup = ini.ReadBool(section, "EnhancedPullup", true) ? 1 : 0;
  record.DoDiploidFilter = ini.ReadBool(section, "DoDiploidFilter", true) ? 1 : 0;
}

void WriteExtraProcessOptions(const DiploidFilterRecord& record, ClIniFile& ini,
                              const std::string& section) {
  ini.WriteBool(section, "EnhancedPullup", record.EnhancedPullup != 0);
  ini.WriteBool(section, "DoDiploidFilter", record.DoDiploidFilter != 0);
}

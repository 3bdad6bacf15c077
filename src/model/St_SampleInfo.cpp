// St_SampleInfo.cpp: the run-information stream of the project file.
#include "model/St_SampleInfo.h"

#include "core/ClByteReader.h"
#include "core/ClByteWriter.h"
#include "core/TextUtils.h"

namespace {

void WriteDate(ClByteWriter& out, const St_ABIDate& d) {
  out.U8(d.day);
  out.U8(d.month);
  out.U16(d.year);
}

void WriteTime(ClByteWriter& out, const St_ABITime& t) {
  out.U8(t.hundredths);
  out.U8(t.second);
  out.U8(t.minute);
  out.U8(t.hour);
}

void ReadDate(ClByteReader& in, St_ABIDate& d) {
  if (!in.CanRead(4)) {
    in.Fail();
    return;
  }
  d.day = in.U8();
  d.month = in.U8();
  d.year = in.U16();
}

void ReadTime(ClByteReader& in, St_ABITime& t) {
  if (!in.CanRead(4)) {
    in.Fail();
    return;
  }
  t.hundredths = in.U8();
  t.second = in.U8();
  t.minute = in.U8();
  t.hour = in.U8();
}

}  // namespace

std::string St_SampleInfo::GetValue(const std::string& key) const {
  for (const St_KeyContent& item : Items)
    if (item.Key == key) return item.Content;
  return {};
}

bool St_SampleInfo::WriteToStream(ClByteWriter& out) const {
  out.U16(1);
  WriteShortString(out, SampleName);
  WriteShortString(out, Well);
  WriteShortString(out, Instrument);
  out.I16(Lane);
  out.I16(DyeCount);
  out.I16(StandardDye);
  out.I16(ScanCount);
  for (int i = 0; i < DyeCount; ++i)
    WriteShortString(out, i < static_cast<int>(DyeNames.size()) ? DyeNames[static_cast<size_t>(i)] : std::string());
  WriteDate(out, RunStartDate);
  WriteDate(out, RunStopDate);
  WriteTime(out, RunStartTime);
  WriteTime(out, RunStopTime);
  // The count is a 16-bit field: a longer list is cut rather than left unreadable.
  size_t count = Items.size() > 32767 ? 32767 : Items.size();
  out.I16(static_cast<int16_t>(count));
  for (size_t i = 0; i < count; ++i) {
    WriteShortString(out, Items[i].Key);
    WriteShortString(out, Items[i].Content);
  }
  return true;
}

bool St_SampleInfo::ReadFromStream(ClByteReader& in) {
  Items.clear();
  in.U16();  // version: any value is accepted
  ReadShortString(in, SampleName);
  ReadShortString(in, Well);
  ReadShortString(in, Instrument);
  Lane = in.I16();
  DyeCount = in.I16();
  StandardDye = in.I16();
  ScanCount = in.I16();
  if (DyeCount > 0) {
    // Every name takes at least its 2-byte length.
    if (!in.CanRead(static_cast<uint64_t>(DyeCount), 2)) {
      in.Fail();
      return true;
    }
    DyeNames.assign(static_cast<size_t>(DyeCount), std::string());
    for (std::string& name : DyeNames) ReadShortString(in, name);
  }
  ReadDate(in, RunStartDate);
  ReadDate(in, RunStopDate);
  ReadTime(in, RunStartTime);
  ReadTime(in, RunStopTime);
  int16_t count = in.I16();
  if (count > 0) {
    if (!in.CanRead(static_cast<uint64_t>(count), 4)) {
      in.Fail();
      return true;
    }
    Items.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count && in.Ok(); ++i) {
      St_KeyContent item;
      ReadShortString(in, item.Key);
      ReadShortString(in, item.Content);
      Items.push_back(std::move(item));
    }
  }
  return true;
}

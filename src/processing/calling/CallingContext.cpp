// CallingContext.cpp - the installed source of the current project's calling context.
#include "processing/calling/CallingContext.h"

namespace {
CallingContextSource gSource = nullptr;
}

void SetCallingContextSource(CallingContextSource source) { gSource = source; }

St_CallingContext CurrentCallingContext() {
  St_CallingContext context;
  // A source may have filled some fields before it returned false, so the whole record goes back
  // to its defaults.
  if (gSource && !gSource(context)) context = St_CallingContext();
  return context;
}

// The result may refer to scratch, which must then outlive it.
const St_CallingContext& ResolveCallingContext(const St_CallingContext* given, St_CallingContext& scratch) {
  if (given) return *given;
  scratch = CurrentCallingContext();
  return scratch;
}

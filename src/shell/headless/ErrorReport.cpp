// ErrorReport.cpp: what the error dialog says about an exception that escaped an event handler.
#include "shell/headless/ErrorReport.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "core/SecretMask.h"

std::string DemangleTypeName(const char* mangled) {
  if (!mangled) return "unknown";
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

St_ExceptionInfo DescribeCurrentException() {
  if (!std::current_exception()) return {"unknown", ""};
  try {
    throw;
  } catch (const std::exception& error) {
    return {DemangleTypeName(typeid(error).name()), error.what()};
  } catch (...) {
    const std::type_info* type = abi::__cxa_current_exception_type();
    return {DemangleTypeName(type ? type->name() : nullptr), ""};
  }
}

std::string ExceptionReportText(const St_ExceptionInfo& info) {
  return MaskSecret("Exception caught in class::" + info.className + " with the message:" + info.message);
}

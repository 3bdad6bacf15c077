// ErrorReport.h: what the error dialog says about an exception that escaped an event handler.
#pragma once

#include <string>

struct St_ExceptionInfo {
  std::string className;  // the dynamic type, demangled ("std::runtime_error")
  std::string message;    // what(); empty for a type that is no std::exception
};

// The exception being handled. Call only inside a catch block; outside one it returns
// "unknown" with no message.
St_ExceptionInfo DescribeCurrentException();

// The readable form of a type name from typeid; the name itself when it cannot be demangled.
std::string DemangleTypeName(const char* mangled);

// "Exception caught in class::" + class + " with the message:" + message, with the launch
// credential masked.
std::string ExceptionReportText(const St_ExceptionInfo& info);

// Planted includes for the layer check: the service glue is plain C++ too.
#include "upload/headless/Uploader.h"
#include "upload/soap/ServiceNamespace.h"
#include "upload/TDlgSubmit.h"  // expect: reported

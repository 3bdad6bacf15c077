# Run after soapcpp2 on its output; each change must find what it expects or the build stops.
#
# PROXY_SERVICE (the proxy and service sources): each installs a private copy of the namespace
# table; dropping that copy makes them install the global one, whose service namespace the
# program sets from its settings at start (also after a reset()).
#
# BINDINGS (soapC.cpp): the strict bindings match an unqualified member only when it carries no
# prefix. Members are read by local name, whatever prefix a service writes, as the message
# rules say: the member tags of the readers become ":name" (a pattern without namespace); the
# writers keep the plain names.
#
# cmake -DPROXY_SERVICE="a.cpp;b.cpp" -DBINDINGS=soapC.cpp -P GsoapPostprocess.cmake
cmake_minimum_required(VERSION 3.25)

set(table "static const struct Namespace namespaces\\[\\] = {[^;]*};")
foreach(file IN LISTS PROXY_SERVICE)
  file(READ ${file} text)
  string(REGEX MATCHALL "static const struct Namespace namespaces\\[\\]" found "${text}")
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${file}: expected one private namespace table, found ${count}")
  endif()
  string(REGEX REPLACE "${table}" "" text "${text}")
  file(WRITE ${file} "${text}")
endforeach()

if(BINDINGS)
  file(READ ${BINDINGS} text)
  set(member "(soap_in_[A-Za-z0-9_]+\\(soap, \")([A-Za-z][A-Za-z0-9_]*\", &a->)")
  set(base64 "(\\)\\.soap_in\\(soap, \")([A-Za-z][A-Za-z0-9_]*\", \"xsd:base64Binary\"\\))")
  foreach(pattern IN ITEMS "${member}" "${base64}")
    string(REGEX MATCHALL "${pattern}" found "${text}")
    if(NOT found)
      message(FATAL_ERROR "${BINDINGS}: no member readers found for ${pattern}")
    endif()
    string(REGEX REPLACE "${pattern}" "\\1:\\2" text "${text}")
  endforeach()
  file(WRITE ${BINDINGS} "${text}")
endif()

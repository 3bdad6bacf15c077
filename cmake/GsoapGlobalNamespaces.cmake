# Run after soapcpp2: the generated proxy and service each install a private copy of the
# namespace table; dropping that copy makes them install the global one instead, whose service
# namespace the program sets from its settings at start (also after a reset()).
# cmake -DFILES="a.cpp;b.cpp" -P GsoapGlobalNamespaces.cmake
cmake_minimum_required(VERSION 3.25)
set(table "static const struct Namespace namespaces\\[\\] = {[^;]*};")
foreach(file IN LISTS FILES)
  file(READ ${file} text)
  string(REGEX MATCHALL "static const struct Namespace namespaces\\[\\]" found "${text}")
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${file}: expected one private namespace table, found ${count}")
  endif()
  string(REGEX REPLACE "${table}" "" text "${text}")
  file(WRITE ${file} "${text}")
endforeach()

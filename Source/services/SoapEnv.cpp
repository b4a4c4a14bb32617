// The global envelope and fault functions that libgsoap++ itself calls, generated from an
// empty header, together with the global namespace table it looks for, in one object. Programs
// that link the services ask for `namespaces` (see CMakeLists.txt), which brings this object
// and with it the functions out of the static library.
#include "envC.cpp"

// The proxies install their own namespace tables in each context, so this one stays empty.
SOAP_NMAC struct Namespace namespaces[] = {{nullptr, nullptr, nullptr, nullptr}};

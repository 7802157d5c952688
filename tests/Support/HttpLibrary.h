// cpp-httplib, for the tests' loopback servers and clients. Its routes use std::regex, whose
// automaton GCC 12 reports under the address sanitizer as moving a std::function that may be
// uninitialised (GCC bug 105616, a false positive inside libstdc++): that warning is silenced
// for these headers only.
#pragma once

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>

#include <httplib.h>
#pragma GCC diagnostic pop

// The languages the user prefers, as the system reports them (the desktop's locale settings, the
// browser's language list, the phone's locale).
#pragma once

#include <string>
#include <vector>

namespace engine {

// Most preferred first, as "ll" or "ll-CC" tags ("pt-BR"); empty when the system says nothing.
std::vector<std::string> preferredLocales();

}  // namespace engine

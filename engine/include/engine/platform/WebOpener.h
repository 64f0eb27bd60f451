// Opening a web address outside the program, with the desktop's opener.
#pragma once

#include <string>

namespace engine {

// Hands an http(s) address to the system's opener (never through a shell). False with `*why` set
// when the address is not a web address, there is no display to show it on (the off-screen and
// dummy video drivers of headless runs), or the opener cannot be started.
bool openWebAddress(const std::string& url, std::string* why);

}  // namespace engine
